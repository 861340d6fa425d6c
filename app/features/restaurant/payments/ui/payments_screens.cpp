// The payments room's pages. Registered with the router at start-up.
// "CashDrawerScreen": the cash drawer, opened without arguments; "Session history" shows
// "CashDrawerHistoryScreen" as a full page once that is built.

#include "features/restaurant/common/ui/restaurant_full_page.h"
#include "features/restaurant/payments/ui/cash_drawer_history_screen.h"
#include "features/restaurant/payments/ui/cash_drawer_screen.h"
#include "features/restaurant/payments/ui/hotel_room_charge_screen.h"
#include "features/restaurant/payments/ui/payments_screen.h"
#include "features/restaurant/payments/ui/tips_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/state/provider_container.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

void addRestaurantPaymentsScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    // Shown as a full page by the cash drawer screen; the page's frame has its own close.
    registry.addScreen(u"CashDrawerHistoryScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new CashDrawerHistoryScreen(container);
                       });
    registry.addScreen(u"TipsScreen"_s, [&container](const RouterPage &, Router &) -> QWidget * {
        return new TipsScreen(container);
    });
    registry.addScreen(u"HotelRoomChargeScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new HotelRoomChargeScreen(container);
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
}

// One screen a line.
// clang-format off
const ScreenModule kRestaurantPaymentsScreenModule(u"restaurant"_s, {
    u"TipsScreen"_s,
    u"HotelRoomChargeScreen"_s,
    u"PaymentsScreen"_s,
    u"CashDrawerScreen"_s,
    u"CashDrawerHistoryScreen"_s,
}, addRestaurantPaymentsScreens);
// clang-format on

} // namespace
} // namespace kelvra
