#include "ui_common/shell/account_menu_actions.h"

#include "features/auth/state/auth_provider.h"
#include "features/shell/ui/staff_switch_dialog.h"
#include "features/shell/ui/sync_data_dialog.h"
#include "foundation/state/provider_container.h"

#include <memory>

namespace kelvra {
namespace {

using HolderAction = QCoro::Task<> (AuthNotifier::*)();

// The holder is taken at call time and kept until the action ends.
std::function<QCoro::Task<>()> holderAction(ProviderContainer &container, HolderAction action)
{
    return [&container, action]() -> QCoro::Task<> {
        const std::shared_ptr<AuthNotifier> holder = container.notifier(authProvider);
        co_await ((*holder).*action)();
    };
}

} // namespace

AccountMenuActions AccountMenuActions::completedFrom(ProviderContainer &container) const
{
    AccountMenuActions done = *this;
    if (!done.logout)
        done.logout = holderAction(container, &AuthNotifier::logout);
    if (!done.lock)
        done.lock = holderAction(container, &AuthNotifier::lock);
    if (!done.switchStore)
        done.switchStore = holderAction(container, &AuthNotifier::switchStore);
    if (!done.unsyncedOfflineSaleCount) {
        // No restaurant offline sale journal exists on this device yet.
        done.unsyncedOfflineSaleCount = []() -> QCoro::Task<int> { co_return 0; };
    }
    if (!done.showSyncDataDialog) {
        done.showSyncDataDialog = [&container](QWidget *context) -> QCoro::Task<> {
            co_await kelvra::showSyncDataDialog(context, container);
        };
    }
    if (!done.showStaffSwitchDialog) {
        done.showStaffSwitchDialog = [&container](QWidget *context) -> QCoro::Task<bool> {
            co_return co_await kelvra::showStaffSwitchDialog(context, container);
        };
    }
    if (!done.openUrl)
        done.openUrl = container.read(externalUrlOpenerProvider);
    return done;
}

} // namespace kelvra
