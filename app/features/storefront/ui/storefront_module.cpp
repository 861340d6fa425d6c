// The online store's screens, registered with the router at start-up.

#include "features/storefront/ui/online_store_screen.h"
#include "foundation/router/router_page.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// clang-format off
const QStringList kStorefrontBuiltScreens{
    u"OnlineStoreScreen"_s,
    u"ThemeLibraryScreen"_s,
    u"StorefrontPagesScreen"_s,
};
// clang-format on

const ScreenModule kStorefrontScreenModule(
    u"storefront"_s, kStorefrontBuiltScreens,
    [](ScreenRegistry &registry, ProviderContainer &container) {
        registry.addScreen(u"OnlineStoreScreen"_s,
                           [&container](const RouterPage &, Router &) -> QWidget * {
                               return new OnlineStoreScreen(container);
                           });
    });

} // namespace

} // namespace kelvra
