// The back-office shell and its hubs. Registered with the router at start-up.

#include "features/backoffice/ui/backoffice_screens.h"
#include "ui_common/router/screen_module.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The products hub counts as built through its top movers tab.
const ScreenModule kBackofficeScreenModule(u"backoffice"_s,
                                           {u"BackofficeShellScreen"_s, u"DashboardScreen"_s,
                                            u"ProductsHubScreen"_s, u"TopMoversScreen"_s},
                                           [](ScreenRegistry &registry,
                                              ProviderContainer &container) {
                                               addBackOfficeScreens(registry, container);
                                           });

} // namespace

} // namespace kelvra
