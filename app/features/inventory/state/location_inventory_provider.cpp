#include "features/inventory/state/location_inventory_provider.h"

#include "data/repositories/location_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/location_repository_provider.h"
#include "session/selected_location_notifier.h"

namespace kelvra {

const FutureProvider<QList<InventoryLevel>> locationInventoryProvider(
    [](Ref &ref) -> QCoro::Task<QList<InventoryLevel>> {
        const std::optional<QString> locationId = ref.watch(selectedLocationIdProvider);
        if (!locationId)
            co_return QList<InventoryLevel>{};
        auto repository = ref.read(locationRepositoryProvider);
        auto task = repository->getInventoryLevels(*locationId);
        co_return co_await std::move(task);
    },
    ProviderOptions{QStringLiteral("locationInventoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const Provider<std::function<QCoro::Task<>()>> refreshInventoryProvider(
    [](Ref &ref) -> std::function<QCoro::Task<>()> {
        ProviderContainer *container = &ref.container();
        const LifeToken life = ref.lifeToken();
        return [container, life]() -> QCoro::Task<> {
            if (!life)
                co_return;
            const std::optional<QString> locationId = container->read(selectedLocationIdProvider);
            if (!locationId)
                co_return;
            auto repository = container->read(locationRepositoryProvider);
            repository->clearInventoryCache(*locationId);
            auto reload = repository->refreshInventory(*locationId);
            co_await std::move(reload);
            if (life)
                container->invalidate(locationInventoryProvider);
        };
    },
    ProviderOptions{QStringLiteral("refreshInventoryProvider")});

} // namespace kelvra
