#pragma once
// The one document for HTML that a server or a user hands us (product descriptions first).
// It loads no resource of any kind: no file:, UNC or remote address, so an <img> pointing at a
// local file or a web server reads nothing and sends nothing. What is saved goes through
// whitelistHtml, never QTextDocument::toHtml (whose output is not what the server stores).

#include <QtGui/QTextDocument>

namespace kelvra {

class SafeTextDocument : public QTextDocument {
    Q_OBJECT
public:
    explicit SafeTextDocument(QObject *parent = nullptr);

    // Reads `html` with every resource refused.
    void setSafeHtml(const QString &html);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// The document as the small HTML the server keeps: paragraphs, headings (h1-h3), bullet and
// numbered lists, line breaks, bold, italic, underline, strike-through and http(s) links.
// Every text is escaped; images, styles, fonts and colours are left out.
QString whitelistHtml(const QTextDocument &document);

// Every "<...>" piece removed and the rest trimmed: the text of HTML no reader could take.
QString htmlTagsStripped(const QString &html);

} // namespace kelvra
