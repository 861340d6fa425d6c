#include "session/entries/stock_transfer_repository_provider.h"

#include "data/api/endpoints/stock_transfers_api_provider.h"
#include "data/repositories/stock_transfer_repository.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

namespace kelvra {

const Provider<std::shared_ptr<StockTransferRepository>> stockTransferRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<StockTransferRepository>(ref.watch(stockTransfersApiProvider));
    },
    ProviderOptions{QStringLiteral("stockTransferRepositoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
