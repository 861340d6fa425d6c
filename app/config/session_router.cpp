#include "config/session_router.h"

#include "config/router/router.h"
#include "config/sign_in_redirect.h"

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
