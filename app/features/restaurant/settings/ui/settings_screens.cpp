// The settings room's pages. Registered with the router at start-up.
// "RestaurantSettingsScreen": the restaurant's settings page, opened without arguments.
// "RestaurantPreparationPrinterSettingsScreen": kitchen stations and this device's station
// printers; the argument "embedded" (bool) drops its title bar, a full page pops on back.

#include "features/restaurant/settings/ui/preparation_printer_settings_screen.h"
#include "features/restaurant/settings/ui/restaurant_printers_screen.h"
#include "features/restaurant/settings/ui/restaurant_settings_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/state/provider_container.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"

#include <QtCore/QPointer>

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

void addRestaurantSettingsScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    // The "Bank Transfers" tab shows once its page is built.
    registry.addScreen(
        u"RestaurantSettingsScreen"_s,
        [&container, registered = registry.registeredPages()](const RouterPage &,
                                                              Router &router) -> QWidget * {
            std::function<QWidget *(QWidget *)> bankTransfers;
            if (container.read(builtScreensProvider).contains(u"TransferMonitorScreen"_s)) {
                bankTransfers = [registered, &router](QWidget *) -> QWidget * {
                    RouterPage page;
                    page.screen = u"TransferMonitorScreen"_s;
                    return registered ? registered(page, router) : nullptr;
                };
            }
            return new RestaurantSettingsScreen(container, nullptr, std::move(bankTransfers));
        });
    registry.addScreen(u"RestaurantPrintersScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new RestaurantPrintersScreen(container, router);
                       });
    // "embedded" (a settings tab) drops the page's title bar; a pushed page pops itself.
    registry.addScreen(u"RestaurantPreparationPrinterSettingsScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           const bool embedded = page.arguments.value(u"embedded"_s).toBool();
                           std::function<void()> back;
                           if (!embedded) {
                               back = [route = QPointer<Router>(&router)] {
                                   if (route)
                                       route->pop();
                               };
                           }
                           return new RestaurantPreparationPrinterSettingsScreen(
                               container, embedded, std::move(back));
                       });
}

// One screen a line.
// clang-format off
const ScreenModule kRestaurantSettingsScreenModule(u"restaurant"_s, {
    u"RestaurantSettingsScreen"_s,
    u"RestaurantPrintersScreen"_s,
    u"RestaurantPreparationPrinterSettingsScreen"_s,
}, addRestaurantSettingsScreens);
// clang-format on

} // namespace
} // namespace kelvra
