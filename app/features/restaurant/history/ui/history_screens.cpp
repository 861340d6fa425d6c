// The order history room's pages. Registered with the router at start-up.
// "OrderHistoryScreen": the finished orders, the orders page's "History" tab; a row pushes
// "restaurantOrderHistoryDetails". "OrderHistoryDetailsScreen": one of them, its id the path's
// "id", its number the query's "number".

#include "features/restaurant/history/ui/order_history_details_screen.h"
#include "features/restaurant/history/ui/order_history_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/state/provider_container.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"

#include <QtCore/QPointer>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

void addRestaurantHistoryScreens(ScreenRegistry &registry, ProviderContainer &container)
{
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
}

// One screen a line.
// clang-format off
const ScreenModule kRestaurantHistoryScreenModule(u"restaurant"_s, {
    u"OrderHistoryScreen"_s,
    u"OrderHistoryDetailsScreen"_s,
}, addRestaurantHistoryScreens);
// clang-format on

} // namespace
} // namespace kelvra
