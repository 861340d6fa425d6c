#pragma once
// The application's one router, bound to the session: every change of authProvider's state
// matches and redirects the current location again.

#include "foundation/router/router.h"
#include "foundation/state/provider.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

namespace kelvra {

// The location the platform asks the program to open (a link such as a staff invitation's),
// or empty. The entry point overrides it from the command line before the router is made.
extern const Provider<QString> startRouteProvider;

// The first command-line argument that is a location ("/..."), or empty.
QString startRouteFromArguments(const QStringList &arguments);

extern const Provider<std::shared_ptr<Router>> routerProvider;

} // namespace kelvra
