#include "presentation/providers/router_provider.h"

#include "config/router_refresh_stream.h"
#include "config/session_router.h"
#include "core/state/provider_container.h"
#include "core/state/ref.h"
#include "presentation/providers/auth_provider.h"

namespace kelvra {

const Provider<std::shared_ptr<Router>> routerProvider(
    [](Ref &ref) {
        ProviderContainer &container = ref.container();
        auto refresh = RouterRefreshStream::fromNotifier(container, authProvider);
        ref.onDispose([refresh] { refresh->dispose(); });
        // The redirect reads the live session; the container outlives the router it holds.
        return std::shared_ptr<Router>(makeSessionRouter(
            [&container] { return container.read(authProvider); }, refresh));
    },
    ProviderOptions{QStringLiteral("routerProvider")});

} // namespace kelvra
