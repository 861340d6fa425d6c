#pragma once
// The "Support" tab on the right edge of a page that opens the support chat on WhatsApp in
// an outside application.

#include "foundation/platform/external_url_opener.h"

#include <QtCore/QPointer>
#include <QtWidgets/QAbstractButton>

namespace kelvra {

class ProviderContainer;

class SupportChatLauncher : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 36;

    explicit SupportChatLauncher(ProviderContainer &container, QWidget *parent = nullptr);
    ~SupportChatLauncher() override;

    // Opens the chat; false when it could not be opened (the snack bar then gives the number).
    bool openWhatsApp();

    // Keeps the launcher on `page` where SupportChatButtonLocation puts it, with the content
    // starting `contentTop` pixels below the page top.
    void attachTo(QWidget *page, int contentTop = 0);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    ProviderContainer &m_container;
    QString m_number;
    QPointer<QWidget> m_page;
    int m_contentTop = 0;
};

} // namespace kelvra
