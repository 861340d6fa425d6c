#pragma once
// Opening the account menu from any widget (the back-office shell's own avatar, for example).

#include "features/shell/ui/account_menu_controller.h"

class QWidget;

namespace kelvra {

class AccountMenu;
class ProviderContainer;

// Opens the menu over `anchor` (8 logical pixels lower); its flows run as long as `anchor`
// lives. Repeated calls on one anchor share one controller, which takes the latest options.
// Returns the open menu (it deletes itself when closed), or nullptr without an anchor.
AccountMenu *showAccountMenu(QWidget *anchor, ProviderContainer &container,
                             AccountMenuOptions options = {});

} // namespace kelvra
