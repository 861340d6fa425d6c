#include "features/backoffice/ui/backoffice_screens.h"

#include "features/backoffice/ui/backoffice_shell_screen.h"
#include "features/backoffice/ui/channels_hub_screen.h"
#include "features/backoffice/ui/customers_hub_screen.h"
#include "features/backoffice/ui/dashboard_screen.h"
#include "features/backoffice/ui/marketing_hub_screen.h"
#include "features/backoffice/ui/orders_hub_screen.h"
#include "features/backoffice/ui/products_hub_screen.h"
#include "features/backoffice/ui/reports_hub_screen.h"
#include "features/backoffice/ui/settings_hub_screen.h"
#include "foundation/router/router_page.h"
#include "foundation/state/provider_container.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/route_placeholder_page.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/shell/chrome.h"
#include "ui_common/storefront_settings_seam.h"

#include <QtCore/QDateTime>

#include <optional>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The feature pages the hubs hold are built by their own areas; a page whose area has not
// registered it gets an empty stand-in (a hub shows its tab only when it is built, or when
// every screen counts as built, in tests of a hub's layout).
QWidget *embeddedPage(const QString &screen, const QVariantMap &arguments)
{
    RouterPage page;
    page.screen = screen;
    page.arguments = arguments;
    return new RoutePlaceholderPage(page);
}

// A hub's tab pages from the registry the areas put their screens in, by the route table's
// names; the stand-in for one no area has registered.
EmbeddedPageFactory hubRegisteredPage(const ScreenRegistry::ScreenFactory &registered,
                                      Router &router)
{
    return [registered, router = &router](const QString &screen,
                                          const QVariantMap &arguments) -> QWidget * {
        RouterPage page;
        page.screen = screen;
        page.arguments = arguments;
        if (QWidget *made = registered(page, *router))
            return made;
        return embeddedPage(screen, arguments);
    };
}

std::optional<QDateTime> dateArgument(const QVariantMap &arguments, const QString &name)
{
    const QVariant value = arguments.value(name);
    if (!value.isValid())
        return std::nullopt;
    return value.toDateTime();
}

BackofficeShellActions shellActions(ProviderContainer &container)
{
    BackofficeShellActions actions;
    actions.showAccountMenu = [&container](QWidget *anchor) {
        chrome::openAccountMenu(anchor, container);
    };
    if (storefrontSettingsPanelMaker()) {
        actions.makeStorefrontPanel = [&container](std::function<void()> onCompleted) {
            return storefrontSettingsPanelMaker()(container, std::move(onCompleted), nullptr);
        };
    }
    return actions;
}

} // namespace

void addBackOfficeScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addShell(u"BackofficeShellScreen"_s, [&container](const RouterPage &, Router &router,
                                                               QWidget *content) {
        return new BackofficeShellScreen(container, router, content, shellActions(container));
    });
    registry.addScreen(u"DashboardScreen"_s, [&container](const RouterPage &, Router &router) {
        return new DashboardScreen(container, router);
    });
    // A hub is there once one of its pages is built; until then its location is not found
    // and no entry leads to it.
    const BuiltScreens built = container.read(builtScreensProvider);
    const auto addHub = [&registry, &built](const QString &hub,
                                            ScreenRegistry::ScreenFactory factory) {
        if (built.contains(hub))
            registry.addScreen(hub, std::move(factory));
    };
    addHub(
        u"OrdersHubScreen"_s,
        [registered = registry.registeredPages()](const RouterPage &, Router &router) -> QWidget * {
            return new OrdersHubScreen(hubRegisteredPage(registered, router));
        });
    addHub(
        u"CustomersHubScreen"_s,
        [registered = registry.registeredPages()](const RouterPage &, Router &router) -> QWidget * {
            return new CustomersHubScreen(hubRegisteredPage(registered, router));
        });
    addHub(
        u"ReportsHubScreen"_s,
        [registered = registry.registeredPages()](const RouterPage &, Router &router) -> QWidget * {
            return new ReportsHubScreen(hubRegisteredPage(registered, router));
        });
    addHub(
        u"ChannelsHubScreen"_s,
        [registered = registry.registeredPages()](const RouterPage &, Router &router) -> QWidget * {
            return new ChannelsHubScreen(hubRegisteredPage(registered, router));
        });
    addHub(u"MarketingHubScreen"_s,
           [built, registered = registry.registeredPages()](const RouterPage &,
                                                            Router &router) -> QWidget * {
               return new MarketingHubScreen(hubRegisteredPage(registered, router), built);
           });
    addHub(u"ProductsHubScreen"_s,
           [&container, built, registered = registry.registeredPages()](
               const RouterPage &page, Router &router) -> QWidget * {
               return new ProductsHubScreen(
                   container, router, hubRegisteredPage(registered, router), built,
                   page.arguments.value(u"initialTab"_s, 0).toInt(),
                   dateArgument(page.arguments, u"from"_s), dateArgument(page.arguments, u"to"_s));
           });
    addHub(u"SettingsHubScreen"_s,
           [built, registered = registry.registeredPages()](const RouterPage &page,
                                                            Router &router) -> QWidget * {
               std::optional<QString> tab;
               if (page.arguments.contains(u"tab"_s))
                   tab = page.arguments.value(u"tab"_s).toString();
               return new SettingsHubScreen(hubRegisteredPage(registered, router), built, tab);
           });
}

} // namespace kelvra
