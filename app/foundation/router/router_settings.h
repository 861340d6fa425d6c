#pragma once

#include "foundation/router/refresh_listenable.h"
#include "foundation/router/route.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

namespace kelvra {

struct RouterSettings {
    std::vector<Route> routes; // matched in this order, depth first
    // Runs on every matched location before the route's own redirect.
    RouteRedirect redirect;
    std::shared_ptr<RefreshListenable> refreshListenable;
    QString initialLocation = QStringLiteral("/");
    QString navigatorKey = QStringLiteral("root");
    QString errorScreen = QStringLiteral("RouteErrorScreen");
    int redirectLimit = 5;
};

} // namespace kelvra
