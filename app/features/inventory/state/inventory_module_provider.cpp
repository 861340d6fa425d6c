#include "features/inventory/state/inventory_module_provider.h"

#include "data/api/uncertain_outcome.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/inventory_movements_repository_provider.h"

namespace kelvra {

const Family<AdjustmentsFilter, FutureProvider<PaginatedResult<InventoryAdjustment>>>
    adjustmentsProvider(
        [](Ref &ref,
           const AdjustmentsFilter &filter) -> QCoro::Task<PaginatedResult<InventoryAdjustment>> {
            auto repository = ref.watch(inventoryMovementsRepositoryProvider);
            co_return co_await repository->getAdjustments(filter.locationId, filter.page,
                                                          filter.perPage);
        },
        ProviderOptions{QStringLiteral("adjustmentsProvider"), true,
                        QStringList{QString::fromLatin1(kStoreScopedTag)}});

const Family<QString, FutureProvider<InventoryAdjustment>> adjustmentDetailProvider(
    [](Ref &ref, const QString &adjustmentId) -> QCoro::Task<InventoryAdjustment> {
        auto repository = ref.watch(inventoryMovementsRepositoryProvider);
        co_return co_await repository->getAdjustment(adjustmentId);
    },
    ProviderOptions{QStringLiteral("adjustmentDetailProvider"), true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

InventoryQuantityAction newInventoryQuantityAction(InventoryQuantityChange change)
{
    return InventoryQuantityAction{std::move(change), newIdempotencyKey()};
}

void InventoryMutationController::invalidateAfterWrite(ProviderContainer &container)
{
    refreshStock(container);
    container.invalidate(adjustmentsProvider);
}

QCoro::Task<InventoryMutationResult>
InventoryMutationController::adjustQuantity(InventoryQuantityAction action)
{
    auto repository = container().read(inventoryMovementsRepositoryProvider);
    auto running = run(
        repository->adjustVariantQuantity(std::move(action.change), std::move(action.requestId)),
        std::function<void(ProviderContainer &)>(invalidateAfterWrite));
    co_return co_await std::move(running);
}

QCoro::Task<InventoryMutationResult>
InventoryMutationController::setQuantity(InventoryQuantityAction action)
{
    auto repository = container().read(inventoryMovementsRepositoryProvider);
    auto running =
        run(repository->setVariantQuantity(std::move(action.change), std::move(action.requestId)),
            std::function<void(ProviderContainer &)>(invalidateAfterWrite));
    co_return co_await std::move(running);
}

const NotifierProvider<InventoryMutationController> inventoryMutationControllerProvider(
    [](Ref &ref) { return std::make_shared<InventoryMutationController>(ref.container()); },
    ProviderOptions{QStringLiteral("inventoryMutationControllerProvider"), true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
