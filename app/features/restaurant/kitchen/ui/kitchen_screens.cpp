// The kitchen room's page. Registered with the router at start-up.

#include "features/restaurant/kitchen/ui/kds_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/state/provider_container.h"
#include "ui_common/restaurant_printer_pages.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"

#include <QtCore/QPointer>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

void addRestaurantKitchenScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    // The printing panel's "Configure station printer" opens the station printers page.
    registry.addScreen(u"KdsScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           auto *screen = new KdsScreen(container);
                           if (container.read(builtScreensProvider)
                                   .contains(restaurantPreparationPrintersScreen())) {
                               screen->setOpenStationPrinters([route = QPointer<Router>(&router)] {
                                   if (route)
                                       route->pushNamed(restaurantPreparationPrintersRoute());
                               });
                           }
                           return screen;
                       });
}

const ScreenModule kRestaurantKitchenScreenModule(u"restaurant"_s, {u"KdsScreen"_s},
                                                  addRestaurantKitchenScreens);

} // namespace
} // namespace kelvra
