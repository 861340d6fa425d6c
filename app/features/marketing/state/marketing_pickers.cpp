#include "features/marketing/state/marketing_pickers.h"

#include "data/repositories/marketing_management_repository.h"
#include "foundation/state/provider_container.h"
#include "session/entries/marketing_management_repository_provider.h"

namespace kelvra {

QCoro::Task<QList<MarketingSelectionOption>> searchMarketingTargets(ProviderContainer &container,
                                                                    QString query, QString kind)
{
    // The repository is held by this frame: it may be replaced while the search runs.
    const auto repository = container.read(marketingManagementRepositoryProvider);
    co_return co_await repository->searchDiscountTargets(std::move(query), std::move(kind));
}

QCoro::Task<QList<MarketingSelectionOption>> searchMarketingCustomers(ProviderContainer &container,
                                                                      QString query)
{
    const auto repository = container.read(marketingManagementRepositoryProvider);
    co_return co_await repository->searchGiftCardCustomers(std::move(query));
}

} // namespace kelvra
