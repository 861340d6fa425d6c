#include "ui_common/shell/account_menu_actions.h"

#include "features/auth/state/auth_provider.h"
#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "features/shell/ui/staff_switch_dialog.h"
#include "features/shell/ui/sync_data_dialog.h"
#include "foundation/state/provider_container.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"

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
        // The restaurant's offline sales still waiting for the server (none outside a
        // restaurant); a journal that cannot be read is unknown, never nothing waiting.
        done.unsyncedOfflineSaleCount = [&container]() -> QCoro::Task<std::optional<int>> {
            const std::shared_ptr<RestaurantOfflineSales> engine =
                container.read(restaurantOfflineSalesProvider);
            auto counting = engine->unsyncedOfflineSaleCount();
            co_return co_await std::move(counting);
        };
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
