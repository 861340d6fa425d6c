#pragma once
// The real session holder over the three loopback backends, started from a given session
// without the restore. Its collaborators come from the container: the real SQLite file in the
// test's home, the fake clock, the in-memory secure store, and a connectivity service that
// sees a wired link and reachable backends.

#include "data/repositories/auth_repository.h"
#include "data/repositories/platform_repository.h"
#include "data/repositories/restaurant_platform_repository.h"
#include "features/auth/state/auth_provider.h"
#include "services/connectivity_service.h"
#include "support/backend_session_fixture.h"
#include "support/fake_network_state_source.h"

#include <memory>

namespace kelvra::test {

class SessionHolder : public AuthNotifier {
public:
    SessionHolder(ProviderContainer &container, AuthState initial)
        : AuthNotifier(
              container.read(authRepositoryProvider), container.read(platformRepositoryProvider),
              container.read(restaurantPlatformRepositoryProvider), container, std::move(initial))
    {}

    // Lets a test put the session where a step of it leaves off.
    using AuthNotifier::update;
};

class SessionHolderFixture : public BackendSessionFixture {
protected:
    SessionHolderFixture()
    {
        container.overrideProvider(networkStateSourceProvider, [this](Ref &) {
            return std::static_pointer_cast<NetworkStateSource>(network);
        });
        container.overrideProvider(connectivityProbeProvider, [](Ref &) {
            return ConnectivityService::Probe([]() -> QCoro::Task<bool> { co_return true; });
        });
    }

    // A new holder as authProvider, so entries that watch the session see it; the one before
    // is disposed.
    SessionHolder &start(AuthState initial)
    {
        holder = std::make_shared<SessionHolder>(container, std::move(initial));
        if (m_overridden) {
            container.invalidate(authProvider);
        } else {
            container.overrideProvider(authProvider, [this](Ref &) { return holder; });
            m_overridden = true;
        }
        container.read(authProvider);
        return *holder;
    }

    const AuthState &state() const { return holder->state(); }

    std::shared_ptr<FakeNetworkStateSource> network =
        std::make_shared<FakeNetworkStateSource>(QList<ConnectionKind>{ConnectionKind::wired});
    std::shared_ptr<SessionHolder> holder;

private:
    bool m_overridden = false;
};

} // namespace kelvra::test
