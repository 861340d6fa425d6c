#include "features/restaurant/offline/state/restaurant_offline_cashout.h"

#include "features/restaurant/common/state/restaurant_drawer_service.h"
#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "features/settings/state/receipt_settings_provider.h"
#include "features/settings/state/thermal_printer_provider.h"
#include "foundation/state/provider_container.h"
#include "services/restaurant_offline/restaurant_offline_receipt.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"
#include "session/auth_state.h"
#include "session/session_context.h"

using namespace Qt::StringLiterals;

namespace kelvra {

QCoro::Task<RestaurantOrderModel> collectOfflineCash(ProviderContainer &container,
                                                     RestaurantOrderModel order, Money amount,
                                                     Money cashTendered, Money tipAmount)
{
    const std::shared_ptr<RestaurantOfflineSales> engine =
        container.read(restaurantOfflineSalesProvider);
    auto collecting = engine->collectCash(order, amount, cashTendered, tipAmount);
    const RestaurantOrderModel completed = co_await std::move(collecting);
    // Committed: from here on the sale stands whatever the drawer does.
    const std::shared_ptr<RestaurantDrawerService> drawer =
        container.read(restaurantDrawerServiceProvider);
    auto opening = drawer->openAfterRecordedCash(completed.id());
    co_await std::move(opening);
    co_return completed;
}

QCoro::Task<bool> printOfflineReceipt(ProviderContainer &container, RestaurantOrderModel order,
                                      bool check)
{
    const std::shared_ptr<RestaurantOfflineSales> engine =
        container.read(restaurantOfflineSalesProvider);
    auto reading = engine->draft(order.id());
    const std::optional<Json> record = co_await std::move(reading);
    if (!record)
        throw RestaurantOfflineStateError(u"Offline draft is unavailable."_s);
    const AuthState &auth = container.read(sessionContextProvider);
    const QString storeName = auth.selectedStore() ? auth.selectedStore()->name() : QString();
    ReceiptData receipt = restaurantOfflineReceipt(order, *record, storeName, check);

    ThermalReceiptPrinterPort port(container);
    auto loading = port.ensureSettingsLoaded();
    co_await std::move(loading);
    // The store's settings as the device keeps them: offline there is nothing to fetch.
    const std::shared_ptr<ReceiptSettingsNotifier> settingsHolder =
        container.notifier(receiptSettingsProvider);
    auto initialising = settingsHolder->initialized();
    co_await std::move(initialising);
    if (container.notifier(receiptSettingsProvider) != settingsHolder)
        co_return false;
    // The drawer opened once, after the commit; a reprint must not open it again.
    const ReceiptSettingsModel settings =
        settingsHolder->state().receipt.copyWith({.openCashDrawer = false});
    const ReceiptResolvedBranding branding = settingsHolder->state().resolved;
    const std::shared_ptr<ThermalPrinterNotifier> printer =
        container.notifier(thermalPrinterProvider);
    auto printing = printer->printReceipt(std::move(receipt), branding, settings);
    co_return co_await std::move(printing);
}

} // namespace kelvra
