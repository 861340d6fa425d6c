#include "features/navigation/state/router_provider.h"

#include "features/auth/state/auth_provider.h"
#include "features/navigation/state/router_refresh_stream.h"
#include "features/navigation/state/session_router.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<QString> startRouteProvider([](Ref &) { return QString(); },
                                           ProviderOptions{QStringLiteral("startRouteProvider")});

QString startRouteFromArguments(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1Char('/')) && !argument.startsWith(QStringLiteral("//")))
            return argument;
    }
    return {};
}

const Provider<std::shared_ptr<Router>> routerProvider(
    [](Ref &ref) {
        ProviderContainer &container = ref.container();
        auto refresh = RouterRefreshStream::fromNotifier(container, authProvider);
        ref.onDispose([refresh] { refresh->dispose(); });
        // The redirect reads the live session; the container outlives the router it holds.
        return std::shared_ptr<Router>(
            makeSessionRouter([&container] { return container.read(authProvider); }, refresh,
                              initialAppLocation(ref.read(startRouteProvider))));
    },
    ProviderOptions{QStringLiteral("routerProvider")});

} // namespace kelvra
