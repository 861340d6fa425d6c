#include "session/entries/session_repository_provider.h"

#include "data/api/endpoints/session_api.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/session_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "services/connectivity_service.h"

namespace kelvra {

const Provider<std::shared_ptr<SessionRepository>> sessionRepositoryProvider(
    [](Ref &ref) {
        std::shared_ptr<ConnectivityService> connectivity = ref.read(connectivityServiceProvider);
        return std::make_shared<SessionRepository>(
            ref.watch(sessionApiProvider), ref.read(databaseProvider),
            [connectivity] { return connectivity && connectivity->isOnline(); },
            *ref.read(clockProvider));
    },
    ProviderOptions{QStringLiteral("sessionRepositoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// The till session's memory copy and its "current_session" entry.
QCoro::Task<> forgetSessionRepository(ProviderContainer *container)
{
    if (!container->exists(sessionRepositoryProvider))
        co_return;
    auto clearing = container->read(sessionRepositoryProvider)->clearCache();
    co_await std::move(clearing);
}

const StoreScopedForget kSessionRepositoryForget(ForgetStage::selection, 10,
                                                 [](ProviderContainer *container, LifeToken) {
                                                     return forgetSessionRepository(container);
                                                 });

} // namespace

} // namespace kelvra
