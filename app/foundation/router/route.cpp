#include "foundation/router/route.h"

#include <utility>

namespace kelvra {

Route::Route(const QString &path)
    : m_pattern(path)
{}

Route Route::page(const QString &path, const QString &name, ScreenBuilder builder,
                  std::vector<Route> children)
{
    Route route(path);
    route.m_name = name;
    route.m_builder = std::move(builder);
    route.m_children = std::move(children);
    return route;
}

Route Route::screen(const QString &path, const QString &name, const QString &screen,
                    std::vector<Route> children)
{
    return page(
        path, name,
        [screen](const RouterState &) {
            return ScreenTarget{screen, {}, {}};
        },
        std::move(children));
}

Route Route::redirect(const QString &path, RouteRedirect redirect)
{
    Route route(path);
    route.m_redirect = std::move(redirect);
    return route;
}

Route Route::shell(const QString &navigatorKey, const QString &shellScreen,
                   std::vector<Route> children)
{
    Route route(QString{});
    route.m_navigatorKey = navigatorKey;
    route.m_shellScreen = shellScreen;
    route.m_children = std::move(children);
    return route;
}

Route &Route::withRedirect(RouteRedirect redirect)
{
    m_redirect = std::move(redirect);
    return *this;
}

} // namespace kelvra
