// The guests room's pages. Registered with the router at start-up.
// "ReservationsScreen": today's bookings and the waitlist, a destination of the home.
// "WaitlistScreen": the queue with its add dialog, a page of the hub.

#include "features/restaurant/guests/ui/reservations_screen.h"
#include "features/restaurant/guests/ui/waitlist_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/state/provider_container.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

void addRestaurantGuestScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(u"ReservationsScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new ReservationsScreen(container);
                       });
    registry.addScreen(u"WaitlistScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new WaitlistScreen(container);
                       });
}

// One screen a line.
// clang-format off
const ScreenModule kRestaurantGuestScreenModule(u"restaurant"_s, {
    u"ReservationsScreen"_s,
    u"WaitlistScreen"_s,
}, addRestaurantGuestScreens);
// clang-format on

} // namespace
} // namespace kelvra
