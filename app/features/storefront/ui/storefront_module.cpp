// The online store's screens, registered with the router at start-up.

#include "features/storefront/ui/online_store_screen.h"
#include "features/storefront/ui/theme_editor_screen.h"
#include "foundation/router/router_page.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The back office's channels hub shows the online store, so it is built with it.
// clang-format off
const QStringList kStorefrontBuiltScreens{
    u"ChannelsHubScreen"_s,
    u"OnlineStoreScreen"_s,
    u"ThemeLibraryScreen"_s,
    u"StorefrontPagesScreen"_s,
    u"ThemeEditorScreen"_s,
};
// clang-format on

const ScreenModule kStorefrontScreenModule(
    u"storefront"_s, kStorefrontBuiltScreens,
    [](ScreenRegistry &registry, ProviderContainer &container) {
        registry.addScreen(u"OnlineStoreScreen"_s,
                           [&container, registered = registry.registeredPages()](
                               const RouterPage &, Router &router) -> QWidget * {
                               // The theme editor opens other areas' screens by name, over
                               // this page's router: the way lasts as long as the page, and a
                               // later page's way is not taken down by an older one's end.
                               static int latestPage = 0;
                               const int thisPage = ++latestPage;
                               ThemeEditorScreen::setScreenMaker(
                                   [registered, &router](const QString &screen) -> QWidget * {
                                       if (!registered)
                                           return nullptr;
                                       RouterPage page;
                                       page.screen = screen;
                                       return registered(page, router);
                                   });
                               auto *screen = new OnlineStoreScreen(container);
                               QObject::connect(screen, &QObject::destroyed, [thisPage] {
                                   if (thisPage == latestPage)
                                       ThemeEditorScreen::setScreenMaker(nullptr);
                               });
                               return screen;
                           });
    });

} // namespace

} // namespace kelvra
