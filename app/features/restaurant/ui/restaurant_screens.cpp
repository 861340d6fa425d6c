#include "features/restaurant/ui/restaurant_screens.h"

#include "features/restaurant/state/restaurant_management_pages.h"
#include "features/restaurant/ui/floor_plan_screen.h"
#include "features/restaurant/ui/floor_service_actions.h"
#include "features/restaurant/ui/menu_86_board_screen.h"
#include "features/restaurant/ui/menu_management_screen.h"
#include "features/restaurant/ui/modifier_management_screen.h"
#include "features/restaurant/ui/order_actions.h"
#include "features/restaurant/ui/order_check_actions.h"
#include "features/restaurant/ui/order_history_details_screen.h"
#include "features/restaurant/ui/order_history_screen.h"
#include "features/restaurant/ui/order_item_actions.h"
#include "features/restaurant/ui/order_payment.h"
#include "features/restaurant/ui/restaurant_management_screen.h"
#include "features/restaurant/ui/restaurant_pos_screen.h"
#include "features/restaurant/ui/restaurant_settings_screen.h"
#include "features/restaurant/ui/table_order_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/state/provider_container.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/screen_registry.h"

#include <QtCore/QPointer>

#include <any>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

TableOrderExtensions tableOrderExtensions()
{
    TableOrderExtensions extensions;
    extensions.itemActions = showOrderItemActions;
    extensions.holdCourse = holdOrderCourse;
    extensions.fireCourse = fireOrderCourse;
    extensions.orderActions = showOrderActions;
    extensions.customerDisplaySettings = openOrderCustomerDisplaySettings;
    extensions.orderChanged = publishOrderToCustomerDisplay;
    extensions.printCheck = printOrderCheck;
    extensions.pay = openOrderPayment;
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
    registry.addScreen(u"MenuManagementScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new MenuManagementScreen(container);
                       });
    registry.addScreen(u"Menu86BoardScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new Menu86BoardScreen(container);
                       });
    registry.addScreen(
        u"FloorPlanScreen"_s, [&container](const RouterPage &, Router &router) -> QWidget * {
            return new FloorPlanScreen(
                container, &router,
                [&container, &router](QWidget *screen, std::function<bool()> isCompact) {
                    return std::make_unique<FloorServiceActions>(container, &router, screen,
                                                                 std::move(isCompact));
                });
        });
    // The table, the order and its type travel only in the extra value; the path's id labels it.
    registry.addScreen(
        u"TableOrderScreen"_s, [&container](const RouterPage &page, Router &router) -> QWidget * {
            const auto *args = std::any_cast<RestaurantOrderEntryArgs>(&page.state.extra);
            if (!args)
                throw std::logic_error("The order entry page is opened with its entry arguments");
            return new TableOrderScreen(container, router, *args, tableOrderExtensions());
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
