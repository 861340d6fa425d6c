#pragma once
// The one document class through which HTML from a server or a template is shown or edited.
// Its resources come only from the text itself: an image written as a data: address is drawn,
// anything else (file:, a UNC path, http(s), a relative name, a style sheet) gives nothing,
// so showing a stored body never reads a local file or reaches another host.

#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtGui/QTextDocument>

namespace kelvra {

class SafeHtmlDocument : public QTextDocument {
    Q_OBJECT
public:
    explicit SafeHtmlDocument(QObject *parent = nullptr);

    // The image of a "data:image/...;base64," address; a null image for anything else.
    static QImage dataImage(const QUrl &address);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

} // namespace kelvra
