#include "features/sync/state/sync_failed_items_provider.h"

#include "data/local/daos/sync_queue_failed_rows.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/sync/state/sync_engine_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"

namespace kelvra {

const StreamProvider<std::int64_t> failedSyncCountProvider(
    [](Ref &ref, StreamSink<std::int64_t> sink) {
        const auto database = ref.watch(databaseProvider);
        auto subscription = std::make_shared<WatchSubscription>(sync_queue_failed::watchCount(
            *database, [sink](std::int64_t count) { sink.add(count); },
            [sink](std::exception_ptr error) { sink.addError(error); }));
        ref.onDispose([subscription] { subscription->cancel(); });
    },
    ProviderOptions{QStringLiteral("failedSyncCountProvider")});

const Provider<std::function<QCoro::Task<>()>> retryFailedSyncProvider(
    [](Ref &ref) -> std::function<QCoro::Task<>()> {
        ProviderContainer *container = &ref.container();
        const LifeToken life = ref.lifeToken();
        return [container, life]() -> QCoro::Task<> {
            if (!life)
                co_return;
            const auto database = container->read(databaseProvider);
            co_await sync_queue_failed::retryAll(*database);
            if (!life)
                co_return;
            const auto trigger = container->read(triggerSyncProvider);
            co_await trigger();
        };
    },
    ProviderOptions{QStringLiteral("retryFailedSyncProvider")});

} // namespace kelvra
