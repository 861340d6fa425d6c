// Puts the shell feature's chrome where the other features reach it (ui_common/shell/chrome.h).

#include "features/shell/ui/account_menu_button.h"
#include "features/shell/ui/app_update_dialog.h"
#include "features/shell/ui/force_update_screen.h"
#include "features/shell/ui/notification_bell_button.h"
#include "features/shell/ui/show_account_menu.h"
#include "features/shell/ui/sync_status_dialog.h"
#include "ui_common/shell/chrome.h"

#include <utility>

namespace kelvra {

namespace {

ChromePieces shellChromePieces()
{
    ChromePieces pieces;
    pieces.accountMenuButton = [](ProviderContainer &container, AccountMenuButtonOptions options,
                                  QWidget *parent) -> AccountButton * {
        return new AccountMenuButton(container, std::move(options), parent);
    };
    pieces.openAccountMenu = [](QWidget *anchor, ProviderContainer &container,
                                AccountMenuOptions options) {
        return showAccountMenu(anchor, container, std::move(options));
    };
    pieces.notificationBell = [](ProviderContainer &container, Router &router,
                                 QWidget *parent) -> QWidget * {
        return new NotificationBellButton(container, router, parent);
    };
    pieces.forceUpdateScreen = [](ProviderContainer &container, AppConfigState state,
                                  QWidget *parent) -> QWidget * {
        return new ForceUpdateScreen(container, std::move(state), parent);
    };
    pieces.offerUpdateIfNeeded = [](QWidget *parent, ProviderContainer &container) {
        return showUpdateDialogIfNeeded(parent, container);
    };
    pieces.openSyncStatus = [](ProviderContainer &container, bool online, QWidget *parent) {
        auto *dialog = new SyncStatusDialog(container, online, parent);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    };
    return pieces;
}

const ChromeRegistration kShellChrome(shellChromePieces());

} // namespace

} // namespace kelvra
