#pragma once
// The app chrome that features put into their screens (the account menu and its avatar, the
// notification bell, the update screens, the sync status dialog) is the shell feature's; a
// feature's ui never includes another's, so they reach it here. The shell feature fills these
// at static-initialisation time (features/shell/ui/shell_chrome_module.cpp); without it each
// piece is absent: nullptr, or nothing opens.

#include "data/models/app_config_model.h"
#include "ui_common/shell/account_menu_options.h"

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace kelvra {

class AccountMenu;
class ProviderContainer;
class Router;

struct ChromePieces {
    std::function<AccountButton *(ProviderContainer &container, AccountMenuButtonOptions options,
                                  QWidget *parent)>
        accountMenuButton;
    std::function<AccountMenu *(QWidget *anchor, ProviderContainer &container,
                                AccountMenuOptions options)>
        openAccountMenu;
    std::function<QWidget *(ProviderContainer &container, Router &router, QWidget *parent)>
        notificationBell;
    std::function<QWidget *(ProviderContainer &container, AppConfigState state, QWidget *parent)>
        forceUpdateScreen;
    std::function<QCoro::Task<>(QWidget *parent, ProviderContainer &container)> offerUpdateIfNeeded;
    std::function<void(ProviderContainer &container, bool online, QWidget *parent)> openSyncStatus;
};

// Holds the shell feature's pieces while it lives; made once, for the program's life.
class ChromeRegistration {
public:
    explicit ChromeRegistration(ChromePieces pieces);
    ~ChromeRegistration();
    ChromeRegistration(const ChromeRegistration &) = delete;
    ChromeRegistration &operator=(const ChromeRegistration &) = delete;
};

namespace chrome {

// The avatar button that opens the account menu.
AccountButton *accountMenuButton(ProviderContainer &container,
                                 AccountMenuButtonOptions options = {}, QWidget *parent = nullptr);
// The account menu over `anchor` (see features/shell/ui/show_account_menu.h).
AccountMenu *openAccountMenu(QWidget *anchor, ProviderContainer &container,
                             AccountMenuOptions options = {});
// The back-office bell: the unread count, and the inbox on a click.
QWidget *notificationBell(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
// What stands in for the application while a critical update is required.
QWidget *forceUpdateScreen(ProviderContainer &container, AppConfigState state,
                           QWidget *parent = nullptr);
// The update offer for the current configuration when it suggests or prompts one; completes
// when it closes.
QCoro::Task<> offerUpdateIfNeeded(QWidget *parent, ProviderContainer &container);
// The sync status dialog over `parent`'s window; it deletes itself when closed.
void openSyncStatus(ProviderContainer &container, bool online, QWidget *parent);

} // namespace chrome

} // namespace kelvra
