#pragma once
// The avatar button of the shells that opens the account and settings menu. Without a custom
// avatar it shows the signed-in staff member's initial on a circle.

#include "features/shell/ui/account_menu_controller.h"
#include "foundation/state/subscription.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QToolButton>

namespace kelvra {

class ProviderContainer;

class AccountMenuButton : public AccountButton {
    Q_OBJECT
public:
    explicit AccountMenuButton(ProviderContainer &container, AccountMenuButtonOptions options = {},
                               QWidget *parent = nullptr);
    ~AccountMenuButton() override;

    AccountMenuController *controller() const { return m_controller; }
    // Opens the menu over the button, as a click does.
    AccountMenu *openMenu() override;
    QString avatarText() const override { return m_letter; }
    int avatarRadius() const override { return m_radius; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProviderContainer &m_container;
    AccountMenuController *m_controller = nullptr;
    Subscription m_subscription;
    QPixmap m_customAvatar;
    int m_radius = 18;
    QString m_letter;
};

} // namespace kelvra
