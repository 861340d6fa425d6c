#include "presentation/screens/backoffice/backoffice_screens.h"

#include "config/router/router_page.h"
#include "presentation/screens/backoffice/backoffice_shell_screen.h"
#include "presentation/screens/backoffice/channels_hub_screen.h"
#include "presentation/screens/backoffice/customers_hub_screen.h"
#include "presentation/screens/backoffice/marketing_hub_screen.h"
#include "presentation/screens/backoffice/orders_hub_screen.h"
#include "presentation/screens/backoffice/products_hub_screen.h"
#include "presentation/screens/backoffice/reports_hub_screen.h"
#include "presentation/screens/backoffice/settings_hub_screen.h"
#include "presentation/widgets/account/show_account_menu.h"
#include "presentation/widgets/router/route_placeholder_page.h"
#include "presentation/widgets/router/screen_registry.h"

#include <QtCore/QDateTime>

#include <optional>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The feature pages the hubs hold are built by their own areas; until an area registers its
// page here, its tab shows the placeholder page naming it.
QWidget *embeddedPage(const QString &screen, const QVariantMap &arguments)
{
    RouterPage page;
    page.screen = screen;
    page.arguments = arguments;
    return new RoutePlaceholderPage(page);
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
    actions.showAccountMenu = [&container](QWidget *anchor) { showAccountMenu(anchor, container); };
    return actions;
}

template<typename Hub> ScreenRegistry::ScreenFactory singlePage()
{
    return [](const RouterPage &, Router &) -> QWidget * { return new Hub(embeddedPage); };
}

} // namespace

void addBackOfficeScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addShell(u"BackofficeShellScreen"_s, [&container](const RouterPage &, Router &router,
                                                               QWidget *content) {
        return new BackofficeShellScreen(container, router, content, shellActions(container));
    });
    registry.addScreen(u"OrdersHubScreen"_s, singlePage<OrdersHubScreen>());
    registry.addScreen(u"CustomersHubScreen"_s, singlePage<CustomersHubScreen>());
    registry.addScreen(u"ReportsHubScreen"_s, singlePage<ReportsHubScreen>());
    registry.addScreen(u"ChannelsHubScreen"_s, singlePage<ChannelsHubScreen>());
    registry.addScreen(u"MarketingHubScreen"_s, [](const RouterPage &, Router &) -> QWidget * {
        return new MarketingHubScreen(embeddedPage);
    });
    registry.addScreen(
        u"ProductsHubScreen"_s, [&container](const RouterPage &page, Router &router) -> QWidget * {
            return new ProductsHubScreen(
                container, router, embeddedPage, page.arguments.value(u"initialTab"_s, 0).toInt(),
                dateArgument(page.arguments, u"from"_s), dateArgument(page.arguments, u"to"_s));
        });
    registry.addScreen(u"SettingsHubScreen"_s, [](const RouterPage &page, Router &) -> QWidget * {
        std::optional<QString> tab;
        if (page.arguments.contains(u"tab"_s))
            tab = page.arguments.value(u"tab"_s).toString();
        return new SettingsHubScreen(embeddedPage, tab);
    });
}

} // namespace kelvra
