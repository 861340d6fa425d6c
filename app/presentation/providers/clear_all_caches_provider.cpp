#include "presentation/providers/clear_all_caches_provider.h"

#include "core/state/provider_container.h"
#include "core/state/ref.h"

namespace kelvra {

// Placeholder until the full clear-all lands: discards the store-scoped entries only.
const Provider<ClearAllCaches> clearAllCachesProvider(
    [](Ref &ref) -> ClearAllCaches {
        ProviderContainer *container = &ref.container();
        return [container]() -> QCoro::Task<> {
            container->invalidateTagged(QString::fromLatin1(kStoreScopedTag));
            co_return;
        };
    },
    ProviderOptions{QStringLiteral("clearAllCachesProvider")});

} // namespace kelvra
