// The guests room's pages. Registered with the router at start-up.
// "ReservationsScreen": today's bookings and the waitlist, a destination of the home.
// "WaitlistScreen": the queue with its add dialog, a page of the hub.
// "LoyaltyAdminScreen": the loyalty programme's tiers, rewards and figures, a page of the hub.
// "CustomersScreen": the customer book with a customer's figures, orders and reservations, a
// destination of the home.
// "DeliveryOpsScreen": deliveries with their status steps, drivers and zones, a page of the hub.
// "CateringScreen": the catering events with their steps, a page of the hub.

#include "features/restaurant/guests/ui/catering_screen.h"
#include "features/restaurant/guests/ui/customers_screen.h"
#include "features/restaurant/guests/ui/delivery_ops_screen.h"
#include "features/restaurant/guests/ui/loyalty_admin_screen.h"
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
    registry.addScreen(u"CustomersScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new CustomersScreen(container);
                       });
    registry.addScreen(u"LoyaltyAdminScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new LoyaltyAdminScreen(container);
                       });
    registry.addScreen(u"WaitlistScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new WaitlistScreen(container);
                       });
    registry.addScreen(u"DeliveryOpsScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new DeliveryOpsScreen(container);
                       });
    registry.addScreen(u"CateringScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new CateringScreen(container);
                       });
}

// One screen a line.
// clang-format off
const ScreenModule kRestaurantGuestScreenModule(u"restaurant"_s, {
    u"ReservationsScreen"_s,
    u"WaitlistScreen"_s,
    u"CustomersScreen"_s,
    u"LoyaltyAdminScreen"_s,
    u"DeliveryOpsScreen"_s,
    u"CateringScreen"_s,
}, addRestaurantGuestScreens);
// clang-format on

} // namespace
} // namespace kelvra
