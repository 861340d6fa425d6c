#pragma once
// A session holder whose state a test sets directly, for code that only watches the session.

#include "features/auth/state/auth_provider.h"
#include "foundation/state/provider_container.h"

#include <memory>

namespace kelvra::test {

class TestAuthNotifier : public AuthNotifier {
public:
    explicit TestAuthNotifier(AuthState initial = AuthState(AuthState::Fields{}))
        : AuthNotifier(std::move(initial))
    {}
    void set(AuthState next) { setState(std::move(next)); }
};

// Replaces authProvider in `container`; the returned holder stays valid while it is there.
inline std::shared_ptr<TestAuthNotifier>
overrideAuth(ProviderContainer &container, AuthState initial = AuthState(AuthState::Fields{}))
{
    auto notifier = std::make_shared<TestAuthNotifier>(std::move(initial));
    container.overrideProvider(authProvider, [notifier](Ref &) { return notifier; });
    return notifier;
}

// Staff signed in at store 7 "Reef Mart" on the retail backend, holding `permissions`.
inline AuthState retailStaffSession(QStringList permissions)
{
    return AuthState({.status = AuthStatus::staffLoggedIn,
                      .selectedStore = StoreModel({.id = "7", .name = "Reef Mart"}),
                      .selectedStoreBackend = StoreBackend::retail,
                      .permissions = std::move(permissions)});
}

} // namespace kelvra::test
