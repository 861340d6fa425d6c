#include "features/restaurant/ui/restaurant_screens.h"

#include "features/restaurant/ui/restaurant_home_page.h"
#include "features/restaurant/ui/restaurant_settings_screen.h"
#include "foundation/state/provider_container.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/screen_registry.h"

using namespace Qt::StringLiterals;

namespace kelvra {

void addRestaurantScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(u"RestaurantSettingsScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new RestaurantSettingsScreen(container);
                       });
    // The home must show something a signed-in restaurant can go on from.
    if (container.read(builtScreensProvider).contains(u"RestaurantPosScreen"_s))
        return;
    registry.addScreen(u"RestaurantPosScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new RestaurantHomePage(container);
                       });
}

} // namespace kelvra
