// The orders room's pages. Registered with the router at start-up.
// "ActiveOrdersScreen": the restaurant's open orders, opened without arguments.
// "CounterServiceScreen": the counter's walk-in order types; "Open orders" shows the home's
// orders page when the counter is the home's page.
// "TableOrderScreen": order entry, opened with a RestaurantOrderEntryArgs as the extra value;
// any other extra is a programming error and throws std::logic_error.
// Its payment sheet's "Check / open cash drawer" shows "CashDrawerScreen" as a full page.

#include "features/restaurant/common/state/restaurant_destinations.h"
#include "features/restaurant/common/state/restaurant_service_profile_provider.h"
#include "features/restaurant/common/ui/restaurant_full_page.h"
#include "features/restaurant/common/ui/restaurant_home_frame.h"
#include "features/restaurant/orders/ui/active_orders_screen.h"
#include "features/restaurant/orders/ui/counter_service_screen.h"
#include "features/restaurant/orders/ui/order_actions.h"
#include "features/restaurant/orders/ui/order_check_actions.h"
#include "features/restaurant/orders/ui/order_item_actions.h"
#include "features/restaurant/orders/ui/order_payment.h"
#include "features/restaurant/orders/ui/service_order_details_dialog.h"
#include "features/restaurant/orders/ui/table_order_screen.h"
#include "features/transfers/state/transfer_monitor_provider.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/state/provider_container.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/transfers/transfer_await_opener.h"

#include <QtCore/QPointer>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The bank-transfer wait of the payment sheet: the store's monitor decides whether choosing
// "Bank transfer" opens it by itself; either answer of the wait verifies the transfer.
RestaurantPaymentTransferWait restaurantTransferWait(ProviderContainer &container)
{
    RestaurantPaymentTransferWait wait;
    wait.automaticWanted = [&container]() -> QCoro::Task<bool> {
        auto reading = transferCheckoutWaitWanted(container);
        co_return co_await std::move(reading);
    };
    wait.await =
        [&container](QWidget *over, QString currency,
                     Money amount) -> QCoro::Task<std::optional<RestaurantTransferAwaitAnswer>> {
        auto waiting = showTransferAwaitDialog(container, over,
                                               Money::fromCents(amount.cents(), currency), true);
        const std::optional<TransferAwaitChoice> choice = co_await std::move(waiting);
        if (!choice)
            co_return std::nullopt;
        RestaurantTransferAwaitAnswer answer;
        if (choice->kind == TransferAwaitChoice::Kind::matched && choice->transfer)
            answer.matchedTransferId = choice->transfer->id;
        co_return answer;
    };
    return wait;
}

// `payment`: what the payment sheet offers beyond taking the payment.
TableOrderExtensions tableOrderExtensions(RestaurantPaymentSheet::Options payment)
{
    TableOrderExtensions extensions;
    extensions.itemActions = showOrderItemActions;
    extensions.holdCourse = holdOrderCourse;
    extensions.fireCourse = fireOrderCourse;
    extensions.orderActions = showOrderActions;
    extensions.customerDisplaySettings = openOrderCustomerDisplaySettings;
    extensions.orderChanged = publishOrderToCustomerDisplay;
    extensions.printCheck = printOrderCheck;
    extensions.printSplitCheck = printOrderSplitCheck;
    if (payment.openCashDrawer || payment.transferWait) {
        extensions.pay = [payment](TableOrderScreen &screen) {
            openOrderPaymentWith(screen, payment);
        };
        extensions.paySplitCheck = [payment](TableOrderScreen &screen, const QString &checkId) {
            openOrderPaymentWith(screen, payment, checkId);
        };
    } else {
        extensions.pay = openOrderPayment;
        extensions.paySplitCheck = openCheckPayment;
    }
    extensions.serviceDetailsDialog = [](TableOrderScreen &screen, ServiceOrderDetailsArgs args) {
        return showServiceOrderDetailsDialog(&screen, screen.container(), std::move(args));
    };
    return extensions;
}

// "New order" of the orders page: a walk-in type of the service profile, then its order entry.
QCoro::Task<> startRestaurantServiceOrder(ProviderContainer &container, Router &router,
                                          QWidget *screen)
{
    const QPointer<QWidget> alive(screen);
    const QPointer<Router> route(&router);
    const QList<RestaurantOrderType> types =
        container.read(restaurantServiceProfileProvider).walkInOrderTypes();
    auto picking = pickWalkInOrderType(screen, types);
    const std::optional<RestaurantOrderType> type = co_await std::move(picking);
    if (type && alive && route)
        startWalkInOrder(*route, *type);
}

void addRestaurantOrdersScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    // The table, the order and its type travel only in the extra value; the path's id labels it.
    registry.addScreen(
        u"TableOrderScreen"_s,
        [&container, registered = registry.registeredPages()](const RouterPage &page,
                                                              Router &router) -> QWidget * {
            const auto *args = std::any_cast<RestaurantOrderEntryArgs>(&page.state.extra);
            if (!args)
                throw std::logic_error("The order entry page is opened with its entry arguments");
            // "Check / open cash drawer" of the payment sheet, once the drawer page is built.
            RestaurantPaymentSheet::Options payment;
            payment.openCashDrawer =
                restaurantFullPageOpener(container, registered, router, u"CashDrawerScreen"_s);
            // "Verify transfer now" and the automatic wait, once the wait's dialog is built.
            if (transferAwaitAvailable())
                payment.transferWait = restaurantTransferWait(container);
            return new TableOrderScreen(container, router, *args,
                                        tableOrderExtensions(std::move(payment)));
        });
    // The history tab shows once its page is built.
    registry.addScreen(
        u"ActiveOrdersScreen"_s,
        [&container, registered = registry.registeredPages()](const RouterPage &,
                                                              Router &router) -> QWidget * {
            ActiveOrdersScreenParts parts;
            if (container.read(builtScreensProvider).contains(u"OrderHistoryScreen"_s)) {
                parts.historyPage = [registered, &router](QWidget *) {
                    RouterPage page;
                    page.screen = u"OrderHistoryScreen"_s;
                    return registered ? registered(page, router) : nullptr;
                };
            }
            parts.startNewOrder = [&container, &router](QWidget *screen) {
                return startRestaurantServiceOrder(container, router, screen);
            };
            return new ActiveOrdersScreen(container, router, std::move(parts));
        });
    // "Open orders" turns the home around the counter to its orders page; without that page
    // in this build the button is not offered.
    registry.addScreen(
        u"CounterServiceScreen"_s, [&container](const RouterPage &, Router &router) -> QWidget * {
            auto counter = std::make_shared<QPointer<QWidget>>();
            std::function<void()> openOrders;
            if (container.read(builtScreensProvider)
                    .contains(restaurantDestinationPage(u"orders"_s).screen)) {
                openOrders = [counter] { showRestaurantHomeDestination(*counter, u"orders"_s); };
            }
            auto *screen = new CounterServiceScreen(container, router, std::move(openOrders));
            *counter = screen;
            return screen;
        });
}

// One screen a line.
// clang-format off
const ScreenModule kRestaurantOrdersScreenModule(u"restaurant"_s, {
    u"TableOrderScreen"_s,
    u"ActiveOrdersScreen"_s,
    u"CounterServiceScreen"_s,
}, addRestaurantOrdersScreens);
// clang-format on

} // namespace
} // namespace kelvra
