#include "session/entries/transfer_monitor_repository_provider.h"

#include "data/api/endpoints/transfer_monitor_api.h"
#include "data/api/http_providers.h"
#include "data/repositories/transfer_monitor_repository.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/session_context.h"

namespace kelvra {

const Provider<std::shared_ptr<TransferMonitorApi>> transferMonitorApiProvider(
    [](Ref &ref) {
        const std::optional<StoreBackend> backend =
            ref.watchSelect(sessionContextProvider, [](const SessionContext &session) {
                return session.selectedStoreBackend();
            });
        if (backend == StoreBackend::restaurant)
            return std::make_shared<TransferMonitorApi>(ref.read(restaurantApiClientProvider));
        return std::make_shared<TransferMonitorApi>(ref.read(apiClientProvider));
    },
    ProviderOptions{QStringLiteral("transferMonitorApiProvider")});

const Provider<std::shared_ptr<TransferMonitorRepository>> transferMonitorRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<TransferMonitorRepository>(ref.watch(transferMonitorApiProvider));
    },
    ProviderOptions{QStringLiteral("transferMonitorRepositoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
