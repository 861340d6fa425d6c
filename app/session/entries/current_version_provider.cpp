#include "session/entries/current_version_provider.h"

#include "data/repositories/app_config_repository.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

namespace kelvra {

const FutureProvider<QString> currentVersionProvider(
    [](Ref &ref) -> QCoro::Task<QString> {
        const std::shared_ptr<AppConfigRepository> repository =
            ref.watch(appConfigRepositoryProvider);
        co_return co_await repository->getCurrentVersionShort();
    },
    ProviderOptions{QStringLiteral("currentVersionProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
