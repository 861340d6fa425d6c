#include "features/inventory/state/inventory_module_provider.h"

#include "data/api/uncertain_outcome.h"
#include "features/inventory/state/inventory_batch_provider.h"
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

const Family<ReceiptsFilter, FutureProvider<PaginatedResult<StockReceiptEntry>>> receiptsProvider(
    [](Ref &ref, const ReceiptsFilter &filter) -> QCoro::Task<PaginatedResult<StockReceiptEntry>> {
        auto repository = ref.watch(inventoryMovementsRepositoryProvider);
        co_return co_await repository->getReceipts(filter.locationId, filter.page);
    },
    ProviderOptions{QStringLiteral("receiptsProvider"), true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

ReceiveStockAction newReceiveStockAction(ReceiveStockRequest request)
{
    return ReceiveStockAction{std::move(request), newIdempotencyKey()};
}

ReceiptRelocationAction newReceiptRelocationAction(ReceiptRelocationItems quantities,
                                                   std::optional<QString> notes,
                                                   QString toLocationId)
{
    return ReceiptRelocationAction{std::move(quantities), std::move(notes), std::move(toLocationId),
                                   newIdempotencyKey()};
}

namespace {

void invalidateAfterReceipt(ProviderContainer &container)
{
    refreshStock(container);
    container.invalidate(receiptsProvider);
    container.invalidate(adjustmentsProvider);
    container.invalidate(batchesProvider);
}

// After a receipt or relocation whose outcome is unknown the server may hold it: the history
// and the stock are read again, so the screen shows what was booked.
template<typename R>
QCoro::Task<R> readReceiptsAgainIfUncertain(QCoro::Task<R> running, ProviderContainer *container)
{
    std::exception_ptr failure;
    try {
        co_return co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    if (isUncertainOutcome(failure)) {
        refreshStock(*container);
        container->invalidate(receiptsProvider);
    }
    std::rethrow_exception(failure);
}

} // namespace

QCoro::Task<ReceiveStockResponse> ReceiveStockController::submit(ReceiveStockAction action)
{
    auto repository = container().read(inventoryMovementsRepositoryProvider);
    auto running = readReceiptsAgainIfUncertain(
        run(repository->receiveStock(std::move(action.request), std::move(action.requestId)),
            std::function<void(ProviderContainer &)>(invalidateAfterReceipt)),
        &container());
    co_return co_await std::move(running);
}

QCoro::Task<ReceiptRelocationResult>
ReceiptRelocationController::relocate(ReceiptRelocationAction action)
{
    auto repository = container().read(inventoryMovementsRepositoryProvider);
    auto running = run(
        repository->relocateReceipts(std::move(action.quantities), std::move(action.notes),
                                     std::move(action.toLocationId), std::move(action.requestId)),
        std::function<void(ProviderContainer &)>(invalidateAfterReceipt));
    auto reading = readReceiptsAgainIfUncertain(std::move(running), &container());
    co_return co_await std::move(reading);
}

const Family<CountsFilter, FutureProvider<PaginatedResult<StockCountSummary>>> stockCountsProvider(
    [](Ref &ref, const CountsFilter &filter) -> QCoro::Task<PaginatedResult<StockCountSummary>> {
        auto repository = ref.watch(inventoryMovementsRepositoryProvider);
        co_return co_await repository->getCounts(filter.locationId, filter.page);
    },
    ProviderOptions{QStringLiteral("stockCountsProvider"), true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const Family<QString, FutureProvider<StockCountDetail>> stockCountDetailProvider(
    [](Ref &ref, const QString &countId) -> QCoro::Task<StockCountDetail> {
        auto repository = ref.watch(inventoryMovementsRepositoryProvider);
        co_return co_await repository->getCount(countId);
    },
    ProviderOptions{QStringLiteral("stockCountDetailProvider"), true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

StockCountAction newStockCountAction(StockCountRequest request)
{
    return StockCountAction{std::move(request), newIdempotencyKey()};
}

StockCountReversalAction newStockCountReversalAction(QString countId, QStringList adjustmentIds,
                                                     std::optional<QString> notes,
                                                     std::optional<QString> recountLocationId)
{
    return StockCountReversalAction{std::move(countId), std::move(adjustmentIds), std::move(notes),
                                    std::move(recountLocationId), newIdempotencyKey()};
}

QCoro::Task<StockCountResponse> StockCountController::submit(StockCountAction action)
{
    auto repository = container().read(inventoryMovementsRepositoryProvider);
    auto running =
        run(repository->createCount(std::move(action.request), std::move(action.requestId)),
            std::function<void(ProviderContainer &)>([](ProviderContainer &held) {
                refreshStock(held);
                held.invalidate(stockCountsProvider);
                held.invalidate(adjustmentsProvider);
            }));
    co_return co_await std::move(running);
}

QCoro::Task<StockCountReversalResult>
StockCountReversalController::reverse(StockCountReversalAction action)
{
    auto repository = container().read(inventoryMovementsRepositoryProvider);
    const QString countId = action.countId;
    auto running =
        run(repository->reverseCount(std::move(action.countId), std::move(action.adjustmentIds),
                                     std::move(action.notes), std::move(action.recountLocationId),
                                     std::move(action.requestId)),
            std::function<void(ProviderContainer &)>([countId](ProviderContainer &held) {
                refreshStock(held);
                held.invalidate(stockCountsProvider);
                held.invalidate(stockCountDetailProvider(countId));
                held.invalidate(adjustmentsProvider);
            }));
    co_return co_await std::move(running);
}

const NotifierProvider<StockCountController> stockCountControllerProvider(
    [](Ref &ref) { return std::make_shared<StockCountController>(ref.container()); },
    ProviderOptions{QStringLiteral("stockCountControllerProvider"), true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const NotifierProvider<StockCountReversalController> stockCountReversalControllerProvider(
    [](Ref &ref) { return std::make_shared<StockCountReversalController>(ref.container()); },
    ProviderOptions{QStringLiteral("stockCountReversalControllerProvider"), true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const NotifierProvider<ReceiveStockController> receiveStockControllerProvider(
    [](Ref &ref) { return std::make_shared<ReceiveStockController>(ref.container()); },
    ProviderOptions{QStringLiteral("receiveStockControllerProvider"), true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const NotifierProvider<ReceiptRelocationController> receiptRelocationControllerProvider(
    [](Ref &ref) { return std::make_shared<ReceiptRelocationController>(ref.container()); },
    ProviderOptions{QStringLiteral("receiptRelocationControllerProvider"), true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
