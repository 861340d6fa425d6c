#pragma once
// What the parts of the session holder's work (restore, sign-in, store selection, staff, the
// end of a session, verification) reach through the holder: its one AuthState, its life, its
// collaborators and the tasks it keeps. Only AuthNotifier implements it; a part keeps no state
// of its own, so every transition is the holder's. After every co_await a part checks the life
// token before it touches the host again, as the holder itself would.

#include "foundation/state/life_token.h"
#include "foundation/utils/async/task_scope.h"
#include "session/auth_state.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace kelvra {

class AuthRepository;
class PlatformRepository;
class ProviderContainer;
class RestaurantPlatformRepository;

class AuthFlowHost {
public:
    using Change = std::function<void(AuthState::Fields &)>;

    virtual const AuthState &state() const = 0;
    // The current state with only the fields `change` sets replaced.
    virtual void update(const Change &change) = 0;
    virtual void setState(AuthState next) = 0;
    // False once the holder is disposed.
    virtual LifeToken lifeToken() const = 0;

    // Raises on a test double built without collaborators.
    virtual void requireCollaborators() const = 0;
    virtual std::shared_ptr<AuthRepository> repository() const = 0;
    virtual std::shared_ptr<PlatformRepository> platformRepository() const = 0;
    virtual std::shared_ptr<RestaurantPlatformRepository> restaurantPlatformRepository() const = 0;
    virtual ProviderContainer &container() const = 0;
    // What the holder starts without waiting; it ends with the holder.
    virtual TaskScope &tasks() = 0;
    // Runs the clear-all operation (clearAllCachesProvider).
    virtual QCoro::Task<> clearAll() = 0;

protected:
    ~AuthFlowHost() = default;
};

} // namespace kelvra
