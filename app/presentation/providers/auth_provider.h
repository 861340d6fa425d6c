#pragma once
// The session holder every screen and service watches. Its state is the one AuthState.

#include "core/state/notifier.h"
#include "core/state/notifier_provider.h"
#include "presentation/providers/auth_state.h"

namespace kelvra {

class AuthNotifier : public Notifier<AuthState> {
public:
    // Status `initial` until the start-up restore settles it.
    AuthNotifier();

protected:
    // For test doubles that set the session directly.
    explicit AuthNotifier(AuthState initial);
};

extern const NotifierProvider<AuthNotifier> authProvider;

} // namespace kelvra
