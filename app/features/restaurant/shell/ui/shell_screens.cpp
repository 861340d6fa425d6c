// The shell's pages: the restaurant home and the management hub. Registered with the router at
// start-up.
// "RestaurantPosScreen": the restaurant home, its pages made by screen name from the registry.
// "RestaurantManagementScreen": the management hub, once one of its pages is built. It is named
// here as every registered screen is named, but the home offers it by its pages, which their
// rooms name, so a build without them shows no way to an empty hub.

#include "features/restaurant/shell/state/restaurant_management_pages.h"
#include "features/restaurant/shell/ui/restaurant_management_screen.h"
#include "features/restaurant/shell/ui/restaurant_pos_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/state/provider_container.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"

#include <QtCore/QPointer>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The hub's pages by page id, made from the registry the rooms put their screens in.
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

void addRestaurantShellScreens(ScreenRegistry &registry, ProviderContainer &container)
{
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

const ScreenModule kRestaurantShellScreenModule(u"restaurant"_s,
                                                {u"RestaurantPosScreen"_s,
                                                 u"RestaurantManagementScreen"_s},
                                                addRestaurantShellScreens);

} // namespace
} // namespace kelvra
