// The inventory room's pages. Registered with the router at start-up.
// "InventoryHubScreen": stock, ingredients, suppliers, purchase orders and waste, the hub's
// "Stock & Purchasing"; "FoodSafetyScreen": the hub's "Food Safety".

#include "features/restaurant/inventory/ui/food_safety_screen.h"
#include "features/restaurant/inventory/ui/inventory_hub_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/state/provider_container.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

void addRestaurantInventoryScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(u"InventoryHubScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new InventoryHubScreen(container);
                       });
    registry.addScreen(u"FoodSafetyScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new FoodSafetyScreen(container);
                       });
}

// One screen a line.
// clang-format off
const ScreenModule kRestaurantInventoryScreenModule(u"restaurant"_s, {
    u"InventoryHubScreen"_s,
    u"FoodSafetyScreen"_s,
}, addRestaurantInventoryScreens);
// clang-format on

} // namespace
} // namespace kelvra
