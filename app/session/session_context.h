#pragma once
// The signed-in session as the rest of the program reads it: how far sign-in has come, the
// user, the selected store and its backend, the staff member and what they may do. A copy of
// the sign-in holder's state, rebuilt whenever that changes; it has no actions, so reading it
// needs nothing of the sign-in feature. That feature feeds it through a SessionContextSource.

#include "foundation/state/provider.h"
#include "session/auth_state.h"

#include <functional>
#include <utility>

namespace kelvra {

class Ref;

class SessionContext : public AuthState {
public:
    SessionContext() = default;
    explicit SessionContext(AuthState state)
        : AuthState(std::move(state))
    {}
};

// The one place the session's state comes from; the holder that owns the session defines one
// at namespace scope. Without one the context is the signed-out initial state.
class SessionContextSource {
public:
    using Read = std::function<AuthState(Ref &)>;
    explicit SessionContextSource(Read read);
};

extern const Provider<SessionContext> sessionContextProvider;

} // namespace kelvra
