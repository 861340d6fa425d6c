#include "presentation/widgets/router/screen_registry.h"

#include "config/app_router.h"
#include "config/router/router.h"
#include "config/router/router_page.h"
#include "presentation/widgets/router/route_error_page.h"
#include "presentation/widgets/router/route_placeholder_page.h"
#include "presentation/widgets/router/shell_placeholder_frame.h"

#include <utility>

namespace kelvra {

void ScreenRegistry::addScreen(const QString &screen, ScreenFactory factory)
{
    m_screens.insert(screen, std::move(factory));
}

void ScreenRegistry::addShell(const QString &shellScreen, ShellFactory factory)
{
    m_shells.insert(shellScreen, std::move(factory));
}

QWidget *ScreenRegistry::createPage(const RouterPage &page, Router &router) const
{
    if (const auto found = m_screens.constFind(page.screen); found != m_screens.constEnd())
        return (*found)(page, router);
    // A home location is where a signed-in session lands, so it must show something, if only
    // an empty page; any other screen that is not built is as good as not found.
    if (!page.state.error && isAppHomeLocation(page.state.path))
        return new RoutePlaceholderPage(page);
    return new RouteErrorPage(page, router);
}

QWidget *ScreenRegistry::createShell(const RouterPage &page, Router &router, QWidget *content) const
{
    if (const auto found = m_shells.constFind(page.screen); found != m_shells.constEnd())
        return (*found)(page, router, content);
    return new ShellPlaceholderFrame(page.screen, content);
}

} // namespace kelvra
