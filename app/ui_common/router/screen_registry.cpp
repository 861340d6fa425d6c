#include "ui_common/router/screen_registry.h"

#include "foundation/router/app_home.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "ui_common/router/route_error_page.h"
#include "ui_common/router/route_placeholder_page.h"
#include "ui_common/router/shell_placeholder_frame.h"

#include <utility>

namespace kelvra {

ScreenRegistry::ScreenRegistry()
    : m_tables(std::make_shared<Tables>())
{}

void ScreenRegistry::addScreen(const QString &screen, ScreenFactory factory)
{
    m_tables->screens.insert(
        screen, [factory = std::move(factory)](const RouterPage &page, Router &router, QWidget *) {
            return factory(page, router);
        });
}

void ScreenRegistry::addPlacedScreen(const QString &screen, PlacedScreenFactory factory)
{
    m_tables->screens.insert(screen, std::move(factory));
}

void ScreenRegistry::addShell(const QString &shellScreen, ShellFactory factory)
{
    m_tables->shells.insert(shellScreen, std::move(factory));
}

QWidget *ScreenRegistry::createPage(const RouterPage &page, Router &router, QWidget *parent) const
{
    const QHash<QString, PlacedScreenFactory> &screens = m_tables->screens;
    if (const auto found = screens.constFind(page.screen); found != screens.constEnd())
        return (*found)(page, router, parent);
    // A home location is where a signed-in session lands, so it must show something, if only
    // an empty page; any other screen that is not built is as good as not found.
    if (!page.state.error && isAppHomeLocation(page.state.path))
        return new RoutePlaceholderPage(page);
    return new RouteErrorPage(page, router);
}

QWidget *ScreenRegistry::createShell(const RouterPage &page, Router &router, QWidget *content) const
{
    const QHash<QString, ShellFactory> &shells = m_tables->shells;
    if (const auto found = shells.constFind(page.screen); found != shells.constEnd())
        return (*found)(page, router, content);
    return new ShellPlaceholderFrame(page.screen, content);
}

bool ScreenRegistry::contains(const QString &screen) const
{
    return m_tables->screens.contains(screen);
}

QStringList ScreenRegistry::screens() const
{
    QStringList names = m_tables->screens.keys();
    names.sort();
    return names;
}

ScreenRegistry::ScreenFactory ScreenRegistry::registeredPages() const
{
    return [tables = std::weak_ptr<Tables>(m_tables)](const RouterPage &page,
                                                      Router &router) -> QWidget * {
        const std::shared_ptr<Tables> held = tables.lock();
        if (!held)
            return nullptr;
        // A copy: making the page must not depend on the table staying as it is.
        const PlacedScreenFactory factory = held->screens.value(page.screen);
        return factory ? factory(page, router, nullptr) : nullptr;
    };
}

} // namespace kelvra
