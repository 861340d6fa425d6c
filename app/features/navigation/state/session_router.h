#pragma once
// The application's router bound to the sign-in session: every navigation passes through the
// sign-in redirect with the session value of that moment, and every session change (heard
// through `refresh`) matches and redirects the current location again.

#include "features/navigation/state/app_router.h"
#include "features/navigation/state/router_refresh_stream.h"
#include "session/auth_state.h"

#include <QtCore/QString>

#include <functional>
#include <memory>

namespace kelvra {

// `currentState` is asked on every redirect, so it must read the live value, not a copy.
// The router keeps `refresh` alive as long as it lives.
std::unique_ptr<Router> makeSessionRouter(std::function<AuthState()> currentState,
                                          std::shared_ptr<RouterRefreshStream> refresh,
                                          const QString &initialLocation = initialAppLocation());

} // namespace kelvra
