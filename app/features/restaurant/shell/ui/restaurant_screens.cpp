#include "features/restaurant/shell/ui/restaurant_screens.h"

#include "features/restaurant/common/state/restaurant_destinations.h"
#include "features/restaurant/common/state/restaurant_service_profile_provider.h"
#include "features/restaurant/floor/ui/floor_plan_screen.h"
#include "features/restaurant/floor/ui/floor_plan_setup_screen.h"
#include "features/restaurant/floor/ui/floor_service_actions.h"
#include "features/restaurant/floor/ui/guest_requests_screen.h"
#include "features/restaurant/floor/ui/table_qr_management_screen.h"
#include "features/restaurant/history/ui/order_history_details_screen.h"
#include "features/restaurant/history/ui/order_history_screen.h"
#include "features/restaurant/kitchen/ui/kds_screen.h"
#include "features/restaurant/menu/ui/menu_86_board_screen.h"
#include "features/restaurant/menu/ui/menu_management_screen.h"
#include "features/restaurant/menu/ui/modifier_management_screen.h"
#include "features/restaurant/orders/ui/active_orders_screen.h"
#include "features/restaurant/orders/ui/counter_service_screen.h"
#include "features/restaurant/orders/ui/order_actions.h"
#include "features/restaurant/orders/ui/order_check_actions.h"
#include "features/restaurant/orders/ui/order_item_actions.h"
#include "features/restaurant/orders/ui/order_payment.h"
#include "features/restaurant/orders/ui/service_order_details_dialog.h"
#include "features/restaurant/orders/ui/table_order_screen.h"
#include "features/restaurant/payments/ui/cash_drawer_history_screen.h"
#include "features/restaurant/payments/ui/cash_drawer_screen.h"
#include "features/restaurant/payments/ui/hotel_room_charge_screen.h"
#include "features/restaurant/payments/ui/payments_screen.h"
#include "features/restaurant/payments/ui/tips_screen.h"
#include "features/restaurant/settings/ui/preparation_printer_settings_screen.h"
#include "features/restaurant/settings/ui/restaurant_printers_screen.h"
#include "features/restaurant/settings/ui/restaurant_settings_screen.h"
#include "features/restaurant/shell/state/restaurant_management_pages.h"
#include "features/restaurant/shell/ui/restaurant_management_screen.h"
#include "features/restaurant/shell/ui/restaurant_navigation_shell.h"
#include "features/restaurant/shell/ui/restaurant_pos_screen.h"
#include "features/restaurant/staff/ui/scheduling_screen.h"
#include "features/restaurant/staff/ui/shifts_screen.h"
#include "features/restaurant/staff/ui/staff_management_screen.h"
#include "features/restaurant/staff/ui/staff_ops_screen.h"
#include "features/restaurant/staff/ui/time_clock_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/state/provider_container.h"
#include "ui_common/full_page_dialog.h"
#include "ui_common/restaurant_printer_pages.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/screen_registry.h"

#include <QtCore/QPointer>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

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
    if (payment.openCashDrawer || payment.transferWait)
        extensions.pay = [payment](TableOrderScreen &screen) {
            openOrderPaymentWith(screen, payment);
        };
    else
        extensions.pay = openOrderPayment;
    extensions.serviceDetailsDialog = [](TableOrderScreen &screen, ServiceOrderDetailsArgs args) {
        return showServiceOrderDetailsDialog(&screen, screen.container(), std::move(args));
    };
    return extensions;
}

// The hub's pages by page id, made from the registry the areas put their screens in.
RestaurantManagementPageBuilder restaurantManagementPages(ScreenRegistry::ScreenFactory registered,
                                                          Router &router)
{
    return [registered = std::move(registered),
            router = QPointer<Router>(&router)](const QString &pageId) -> QWidget * {
        const std::optional<RestaurantPageScreen> screen = restaurantManagementPageScreen(pageId);
        if (!screen || !router || !registered)
            return nullptr;
        RouterPage page;
        page.screen = screen->screen;
        page.arguments = screen->arguments;
        return registered(page, *router);
    };
}

// The home's orders page, when `page` is shown inside the home and the home offers it.
void showRestaurantHomeOrders(QWidget *page)
{
    for (QWidget *w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget()) {
        auto *home = qobject_cast<RestaurantPosScreen *>(w);
        if (!home || !home->shell())
            continue;
        for (const RestaurantNavDestination &d : home->shell()->inputs().destinations) {
            if (d.key == u"orders"_s) {
                home->select(d.key);
                return;
            }
        }
        return;
    }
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

// Shows the registered `screen` as a full page over the caller; none while this build lacks
// the screen, so no entry leads nowhere.
std::function<void(QWidget *over)>
restaurantFullPageOpener(ProviderContainer &container, ScreenRegistry::ScreenFactory registered,
                         Router &router, const QString &screen)
{
    if (!container.read(builtScreensProvider).contains(screen))
        return {};
    return [registered = std::move(registered), route = QPointer<Router>(&router),
            screen](QWidget *over) {
        if (!registered || !route)
            return;
        RouterPage page;
        page.screen = screen;
        showFullPage(over, registered(page, *route));
    };
}

} // namespace

void addRestaurantScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(u"ModifierManagementScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new ModifierManagementScreen(container);
                       });
    registry.addScreen(u"RestaurantSettingsScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new RestaurantSettingsScreen(container);
                       });
    registry.addScreen(u"RestaurantPrintersScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new RestaurantPrintersScreen(container, router);
                       });
    registry.addScreen(u"MenuManagementScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new MenuManagementScreen(container);
                       });
    // "embedded" (a settings tab) drops the page's title bar; a pushed page pops itself.
    registry.addScreen(u"RestaurantPreparationPrinterSettingsScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           const bool embedded = page.arguments.value(u"embedded"_s).toBool();
                           std::function<void()> back;
                           if (!embedded) {
                               back = [route = QPointer<Router>(&router)] {
                                   if (route)
                                       route->pop();
                               };
                           }
                           return new RestaurantPreparationPrinterSettingsScreen(
                               container, embedded, std::move(back));
                       });
    // The printing panel's "Configure station printer" opens the station printers page.
    registry.addScreen(u"KdsScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           auto *screen = new KdsScreen(container);
                           if (container.read(builtScreensProvider)
                                   .contains(restaurantPreparationPrintersScreen())) {
                               screen->setOpenStationPrinters([route = QPointer<Router>(&router)] {
                                   if (route)
                                       route->pushNamed(restaurantPreparationPrintersRoute());
                               });
                           }
                           return screen;
                       });
    // Shown as a full page by the cash drawer screen; the page's frame has its own close.
    registry.addScreen(u"CashDrawerHistoryScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new CashDrawerHistoryScreen(container);
                       });
    registry.addScreen(u"FloorPlanSetupScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new FloorPlanSetupScreen(container);
                       });
    registry.addScreen(u"TipsScreen"_s, [&container](const RouterPage &, Router &) -> QWidget * {
        return new TipsScreen(container);
    });
    registry.addScreen(u"ShiftsScreen"_s, [&container](const RouterPage &, Router &) -> QWidget * {
        return new ShiftsScreen(container);
    });
    registry.addScreen(u"SchedulingScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new SchedulingScreen(container);
                       });
    registry.addScreen(u"StaffManagementScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new StaffManagementScreen(container);
                       });
    registry.addScreen(u"StaffOpsScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new StaffOpsScreen(container);
                       });
    // "view" "attendance" is the hub's review; anything else is the PIN pad.
    registry.addScreen(
        u"TimeClockScreen"_s, [&container](const RouterPage &page, Router &) -> QWidget * {
            const bool attendance = page.arguments.value(u"view"_s).toString() == u"attendance"_s;
            return new TimeClockScreen(container, attendance);
        });
    registry.addScreen(u"HotelRoomChargeScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new HotelRoomChargeScreen(container);
                       });
    registry.addScreen(u"Menu86BoardScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new Menu86BoardScreen(container);
                       });
    registry.addScreen(
        u"FloorPlanScreen"_s,
        [&container, registered = registry.registeredPages()](const RouterPage &,
                                                              Router &router) -> QWidget * {
            auto *floor = new FloorPlanScreen(
                container, &router,
                [&container, &router](QWidget *screen, std::function<bool()> isCompact) {
                    return std::make_unique<FloorServiceActions>(container, &router, screen,
                                                                 std::move(isCompact));
                });
            // Floor plan setup opens over the floor as a full page.
            if (auto open = restaurantFullPageOpener(container, registered, router,
                                                     u"FloorPlanSetupScreen"_s)) {
                floor->setOpenSetup([open = std::move(open), floor] { open(floor); });
            }
            return floor;
        });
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
            return new TableOrderScreen(container, router, *args,
                                        tableOrderExtensions(std::move(payment)));
        });
    // The orders page's history tab; a row pushes the order's read-only details.
    registry.addScreen(
        u"OrderHistoryScreen"_s, [&container](const RouterPage &, Router &router) -> QWidget * {
            return new OrderHistoryScreen(
                container, [router = QPointer<Router>(&router)](const QString &orderId,
                                                                const QString &orderNumber) {
                    if (router)
                        router->pushNamed(u"restaurantOrderHistoryDetails"_s, {{u"id"_s, orderId}},
                                          {{u"number"_s, orderNumber}});
                });
        });
    registry.addScreen(u"OrderHistoryDetailsScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           return new OrderHistoryDetailsScreen(
                               container, page.state.pathParameter(u"id"_s),
                               page.state.queryParameter(u"number"_s).value_or(QString()),
                               [router = QPointer<Router>(&router)] {
                                   if (router)
                                       router->pop();
                               });
                       });
    // "Transactions"; a cash refund offers the drawer screen once that is built.
    registry.addScreen(u"PaymentsScreen"_s,
                       [&container, registered = registry.registeredPages()](
                           const RouterPage &, Router &router) -> QWidget * {
                           return new PaymentsScreen(
                               container, restaurantFullPageOpener(container, registered, router,
                                                                   u"CashDrawerScreen"_s));
                       });
    // The restaurant's cash drawer; "Session history" shows once the history page is built.
    registry.addScreen(u"CashDrawerScreen"_s,
                       [&container, registered = registry.registeredPages()](
                           const RouterPage &, Router &router) -> QWidget * {
                           return new CashDrawerScreen(
                               container, restaurantFullPageOpener(container, registered, router,
                                                                   u"CashDrawerHistoryScreen"_s));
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
                openOrders = [counter] { showRestaurantHomeOrders(*counter); };
            }
            auto *screen = new CounterServiceScreen(container, router, std::move(openOrders));
            *counter = screen;
            return screen;
        });
    registry.addScreen(u"TableQrManagementScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new TableQrManagementScreen(container);
                       });
    registry.addScreen(u"GuestRequestsScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new GuestRequestsScreen(container);
                       });
    registry.addScreen(u"RestaurantPosScreen"_s,
                       [&container, registered = registry.registeredPages()](
                           const RouterPage &, Router &router) -> QWidget * {
                           return new RestaurantPosScreen(container, router, registered);
                       });
    // Without a built page the hub has nothing to show, and the home offers no way to it.
    const BuiltScreens built = container.read(builtScreensProvider);
    if (builtRestaurantManagementGroups(built).isEmpty())
        return;
    registry.addScreen(
        u"RestaurantManagementScreen"_s,
        [built, registered = registry.registeredPages()](const RouterPage &,
                                                         Router &router) -> QWidget * {
            return new RestaurantManagementScreen(builtRestaurantManagementGroups(built),
                                                  restaurantManagementPages(registered, router));
        });
}

} // namespace kelvra
