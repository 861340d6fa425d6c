#pragma once
// The application's one router, bound to the session: every change of authProvider's state
// matches and redirects the current location again.

#include "foundation/router/router.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

extern const Provider<std::shared_ptr<Router>> routerProvider;

} // namespace kelvra
