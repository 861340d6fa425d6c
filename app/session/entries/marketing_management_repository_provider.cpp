#include "session/entries/marketing_management_repository_provider.h"

#include "data/api/http_providers.h"
#include "data/repositories/marketing_management_repository.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"

namespace kelvra {

// Holds nothing of the store but its client: the tag makes a new one per store.
const Provider<std::shared_ptr<MarketingManagementRepository>>
    marketingManagementRepositoryProvider(
        [](Ref &ref) {
            return std::make_shared<MarketingManagementRepository>(ref.watch(apiClientProvider),
                                                                   *ref.watch(clockProvider));
        },
        ProviderOptions{QStringLiteral("marketingManagementRepositoryProvider"), false,
                        QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
