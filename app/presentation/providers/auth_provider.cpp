#include "presentation/providers/auth_provider.h"

namespace kelvra {

AuthNotifier::AuthNotifier()
    : AuthNotifier(AuthState(AuthState::Fields{}))
{}

AuthNotifier::AuthNotifier(AuthState initial)
    : Notifier<AuthState>(std::move(initial))
{}

const NotifierProvider<AuthNotifier> authProvider(
    [](Ref &) { return std::make_shared<AuthNotifier>(); },
    ProviderOptions{QStringLiteral("authProvider")});

} // namespace kelvra
