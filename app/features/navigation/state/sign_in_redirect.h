#pragma once
// The router's global redirect: keeps the user on the screens the sign-in state allows, puts
// profile completion and e-mail or phone verification in front when the account lacks them,
// and keeps restaurant screens away from retail stores. Pure functions of the session value,
// so the router can ask them again on every session change without waiting.

#include "foundation/router/router_state.h"
#include "session/auth_state.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

// Where a signed-in staff member belongs: "/restaurant" for a restaurant store (by its
// backend, or by its store type when the backend is not known), else "/".
QString sessionHomeLocation(const AuthState &state);

// Only restaurant locations are guarded: a retail store there goes to the dashboard (those
// who may read a report) or the register. None otherwise.
std::optional<QString> backendShellRedirect(const AuthState &state, const QString &location);

// The answer for the matched location of `routerState` (its path, without query), or none to
// let it stand. Every answer is a location where the same state stays.
std::optional<QString> sessionRedirect(const AuthState &state, const RouterState &routerState);

} // namespace kelvra
