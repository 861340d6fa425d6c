#pragma once
// One entry of the route table: a page (pattern, optional name, builder, child routes), a
// redirect, or a shell that frames the pages of its children in a navigator of its own.
// A page may also carry a redirect, which runs before it is built.

#include "foundation/router/path_pattern.h"
#include "foundation/router/router_state.h"
#include "foundation/router/screen_target.h"

#include <QtCore/QString>

#include <functional>
#include <optional>
#include <vector>

namespace kelvra {

// Answers another location, or none to let the location stand.
using RouteRedirect = std::function<std::optional<QString>(const RouterState &)>;
using ScreenBuilder = std::function<ScreenTarget(const RouterState &)>;

class Route {
public:
    static Route page(const QString &path, const QString &name, ScreenBuilder builder,
                      std::vector<Route> children = {});
    // A page whose screen takes no arguments.
    static Route screen(const QString &path, const QString &name, const QString &screen,
                        std::vector<Route> children = {});
    static Route redirect(const QString &path, RouteRedirect redirect);
    static Route shell(const QString &navigatorKey, const QString &shellScreen,
                       std::vector<Route> children);

    Route &withRedirect(RouteRedirect redirect);

    bool isShell() const { return !m_navigatorKey.isEmpty(); }
    const PathPattern &pattern() const { return m_pattern; }
    const QString &name() const { return m_name; }
    const ScreenBuilder &builder() const { return m_builder; }
    const RouteRedirect &redirector() const { return m_redirect; }
    const QString &navigatorKey() const { return m_navigatorKey; }
    const QString &shellScreen() const { return m_shellScreen; }
    const std::vector<Route> &children() const { return m_children; }

private:
    explicit Route(const QString &path);

    PathPattern m_pattern;
    QString m_name;
    ScreenBuilder m_builder;
    RouteRedirect m_redirect;
    QString m_navigatorKey;
    QString m_shellScreen;
    std::vector<Route> m_children;
};

} // namespace kelvra
