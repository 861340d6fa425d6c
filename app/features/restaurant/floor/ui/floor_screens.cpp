// The floor room's pages. Registered with the router at start-up.
// "FloorPlanSetupScreen": the floor plans, sections and tables editor, opened without arguments.
// "TableQrManagementScreen": the tables' guest ordering codes, a page of the hub.
// "GuestRequestsScreen": the guests' pending requests, the home's "guest_requests" page.

#include "features/restaurant/common/ui/restaurant_full_page.h"
#include "features/restaurant/floor/ui/floor_plan_screen.h"
#include "features/restaurant/floor/ui/floor_plan_setup_screen.h"
#include "features/restaurant/floor/ui/floor_service_actions.h"
#include "features/restaurant/floor/ui/guest_requests_screen.h"
#include "features/restaurant/floor/ui/table_qr_management_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/state/provider_container.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"

#include <functional>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

void addRestaurantFloorScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(u"FloorPlanSetupScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new FloorPlanSetupScreen(container);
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
    registry.addScreen(u"TableQrManagementScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new TableQrManagementScreen(container);
                       });
    registry.addScreen(u"GuestRequestsScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new GuestRequestsScreen(container);
                       });
}

// One screen a line.
// clang-format off
const ScreenModule kRestaurantFloorScreenModule(u"restaurant"_s, {
    u"FloorPlanScreen"_s,
    u"FloorPlanSetupScreen"_s,
    u"TableQrManagementScreen"_s,
    u"GuestRequestsScreen"_s,
}, addRestaurantFloorScreens);
// clang-format on

} // namespace
} // namespace kelvra
