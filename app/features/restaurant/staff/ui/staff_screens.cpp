// The staff room's pages. Registered with the router at start-up.
// "SchedulingScreen": open shifts, time off, templates and compliance, a page of the hub.

#include "features/restaurant/staff/ui/scheduling_screen.h"
#include "features/restaurant/staff/ui/shifts_screen.h"
#include "features/restaurant/staff/ui/staff_management_screen.h"
#include "features/restaurant/staff/ui/staff_ops_screen.h"
#include "features/restaurant/staff/ui/time_clock_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/state/provider_container.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

void addRestaurantStaffScreens(ScreenRegistry &registry, ProviderContainer &container)
{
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
}

// One screen a line.
// clang-format off
const ScreenModule kRestaurantStaffScreenModule(u"restaurant"_s, {
    u"StaffManagementScreen"_s,
    u"TimeClockScreen"_s,
    u"ShiftsScreen"_s,
    u"StaffOpsScreen"_s,
    u"SchedulingScreen"_s,
}, addRestaurantStaffScreens);
// clang-format on

} // namespace
} // namespace kelvra
