#include "features/navigation/state/session_router.h"

#include "features/navigation/state/sign_in_redirect.h"
#include "foundation/router/router.h"

#include <utility>

namespace kelvra {

std::unique_ptr<Router> makeSessionRouter(std::function<AuthState()> currentState,
                                          std::shared_ptr<RouterRefreshStream> refresh,
                                          const QString &initialLocation)
{
    RouteRedirect redirect = [currentState = std::move(currentState)](const RouterState &state) {
        return sessionRedirect(currentState(), state);
    };
    return makeAppRouter(std::move(redirect), std::move(refresh), initialLocation);
}

} // namespace kelvra
