// The menu room's pages. Registered with the router at start-up.
// "MenuManagementScreen": the menu items page, opened without arguments.
// "Menu86BoardScreen": the 86 board, opened without arguments.

#include "features/restaurant/menu/ui/menu_86_board_screen.h"
#include "features/restaurant/menu/ui/menu_management_screen.h"
#include "features/restaurant/menu/ui/modifier_management_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/state/provider_container.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

void addRestaurantMenuScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(u"ModifierManagementScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new ModifierManagementScreen(container);
                       });
    registry.addScreen(u"MenuManagementScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new MenuManagementScreen(container);
                       });
    registry.addScreen(u"Menu86BoardScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new Menu86BoardScreen(container);
                       });
}

// One screen a line.
// clang-format off
const ScreenModule kRestaurantMenuScreenModule(u"restaurant"_s, {
    u"ModifierManagementScreen"_s,
    u"MenuManagementScreen"_s,
    u"Menu86BoardScreen"_s,
}, addRestaurantMenuScreens);
// clang-format on

} // namespace
} // namespace kelvra
