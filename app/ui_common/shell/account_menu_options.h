#pragma once
// What a host tells the account menu and its avatar button: its own items and handler, the
// actions, the avatar's look. The menu and the button themselves belong to the shell feature;
// other features make them through chrome.h.

#include "ui_common/shell/account_menu.h"
#include "ui_common/shell/account_menu_actions.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QPixmap>
#include <QtWidgets/QToolButton>

#include <functional>

namespace kelvra {

struct AccountMenuOptions {
    // Inserted after the header; `onExtraSelected` gets the chosen item's value.
    QList<AccountMenuItem> extraItems;
    std::function<void(const QString &value)> onExtraSelected;
    // Empty members are taken from the application.
    AccountMenuActions actions;
};

struct AccountMenuButtonOptions {
    QPixmap customAvatar;    // null: the generated avatar
    int avatarRadius = 18;   // logical pixels
    QString tooltip;         // empty: "Account & settings"
    AccountMenuOptions menu; // extra items, their handler, the actions
};

// The avatar button as the hosts see it.
class AccountButton : public QToolButton {
public:
    using QToolButton::QToolButton;

    // Opens the menu over the button, as a click does.
    virtual AccountMenu *openMenu() = 0;
    virtual QString avatarText() const = 0;
    virtual int avatarRadius() const = 0;
};

} // namespace kelvra
