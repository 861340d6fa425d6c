#include "features/inventory/state/inventory_batch_provider.h"

#include "data/api/endpoints/inventory_api_provider.h"
#include "data/api/uncertain_outcome.h"
#include "data/models/record_format_exception.h"
#include "data/repositories/inventory_batch_repository.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/inventory_batch_repository_provider.h"

#include <QtCore/QStringList>

#include <cmath>

namespace kelvra {

namespace {

ProviderOptions batchEntryOptions(const char *name)
{
    return ProviderOptions{QString::fromLatin1(name), true,
                           QStringList{QString::fromLatin1(kStoreScopedTag)}};
}

} // namespace

const Family<BatchesFilter, FutureProvider<PaginatedResult<InventoryBatch>>> batchesProvider(
    [](Ref &ref, const BatchesFilter &filter) -> QCoro::Task<PaginatedResult<InventoryBatch>> {
        auto repository = ref.watch(inventoryBatchRepositoryProvider);
        co_return co_await repository->getBatches(BatchListQuery{filter.locationId, filter.status,
                                                                 filter.expiringWithinDays,
                                                                 filter.expired, filter.withStock},
                                                  filter.page, filter.perPage);
    },
    batchEntryOptions("batchesProvider"));

const Family<QString, FutureProvider<InventoryBatch>> batchDetailProvider(
    [](Ref &ref, const QString &batchId) -> QCoro::Task<InventoryBatch> {
        auto repository = ref.watch(inventoryBatchRepositoryProvider);
        co_return co_await repository->getBatch(batchId);
    },
    batchEntryOptions("batchDetailProvider"));

const Family<QString, FutureProvider<PaginatedResult<BatchHistoryEntry>>> batchHistoryProvider(
    [](Ref &ref, const QString &batchId) -> QCoro::Task<PaginatedResult<BatchHistoryEntry>> {
        auto repository = ref.watch(inventoryBatchRepositoryProvider);
        co_return co_await repository->getHistory(batchId);
    },
    batchEntryOptions("batchHistoryProvider"));

const Family<QString, FutureProvider<QList<AffectedOrder>>> affectedOrdersProvider(
    [](Ref &ref, const QString &batchId) -> QCoro::Task<QList<AffectedOrder>> {
        auto repository = ref.watch(inventoryBatchRepositoryProvider);
        co_return co_await repository->getAffectedOrders(batchId);
    },
    batchEntryOptions("affectedOrdersProvider"));

const Family<std::optional<int>, FutureProvider<QList<InventoryBatch>>> expiringBatchesProvider(
    [](Ref &ref, const std::optional<int> &days) -> QCoro::Task<QList<InventoryBatch>> {
        auto api = ref.watch(inventoryApiProvider);
        const Json answer = co_await api->getExpiringBatches(days);
        co_return InventoryBatchRepository::batchListOf(answer);
    },
    batchEntryOptions("expiringBatchesProvider"));

const FutureProvider<QList<InventoryBatch>> expiredActiveBatchesProvider(
    [](Ref &ref) -> QCoro::Task<QList<InventoryBatch>> {
        auto api = ref.watch(inventoryApiProvider);
        const Json answer = co_await api->getExpiredBatches();
        co_return InventoryBatchRepository::batchListOf(answer);
    },
    batchEntryOptions("expiredActiveBatchesProvider"));

const Family<UnbatchedStockArgs, FutureProvider<QList<UnbatchedStock>>> unbatchedStockProvider(
    [](Ref &ref, const UnbatchedStockArgs &args) -> QCoro::Task<QList<UnbatchedStock>> {
        auto api = ref.watch(inventoryApiProvider);
        std::optional<QStringList> variantIds;
        if (args.variantId)
            variantIds = QStringList{*args.variantId};
        const Json answer = co_await api->getUnbatchedStock(args.locationId, variantIds);
        co_return InventoryBatchRepository::unbatchedStockOf(answer);
    },
    batchEntryOptions("unbatchedStockProvider"));

const Family<VariantBatchSummaryArgs, FutureProvider<QList<VariantBatchSummaryRow>>>
    variantBatchSummaryProvider(
        [](Ref &ref,
           const VariantBatchSummaryArgs &args) -> QCoro::Task<QList<VariantBatchSummaryRow>> {
            auto api = ref.watch(inventoryApiProvider);
            const Json answer =
                co_await api->getVariantBatchSummary(args.variantId, args.locationId);
            co_return InventoryBatchRepository::summaryRowsOf(answer);
        },
        batchEntryOptions("variantBatchSummaryProvider"));

QString batchPickerQuantityText(double quantity)
{
    if (std::trunc(quantity) == quantity && std::fabs(quantity) < 1e15)
        return QString::number(static_cast<qint64>(quantity));
    return QString::number(quantity, 'f', 2);
}

BatchPickerChoices batchPickerChoices(const QList<VariantBatchSummaryRow> &rows,
                                      const std::optional<QString> &currentBatchId,
                                      const QDateTime &now)
{
    BatchPickerChoices choices;
    for (const VariantBatchSummaryRow &row : rows) {
        if (!row.isSellable())
            continue;
        QStringList parts;
        if (row.batchNumber() && row.lotNumber())
            parts << QStringLiteral("Lot ") + *row.lotNumber();
        if (row.expirationDate())
            parts << QStringLiteral("Exp ") + formatBatchDate(*row.expirationDate());
        parts << QStringLiteral("Qty ") + batchPickerQuantityText(row.availableQuantity());
        choices.batches.append(BatchPickerRow{
            row.batchId(), row.label(), parts.join(QStringLiteral("  \u00b7  ")),
            row.expiresSoon(now), currentBatchId && *currentBatchId == row.batchId()});
    }
    choices.offersAuto = !choices.batches.isEmpty() || currentBatchId.has_value();
    choices.autoSelected = !currentBatchId.has_value();
    return choices;
}

BatchAction newBatchAction(QString batchId)
{
    return BatchAction{std::move(batchId), newIdempotencyKey()};
}

namespace {

// A transfer moves stock between the batch's locations, so its movements are read anew as
// soon as the server answered.
QCoro::Task<InventoryBatch>
transferAndForgetHistory(std::shared_ptr<InventoryBatchRepository> repository,
                         ProviderContainer *container, BatchAction action, QString fromLocationId,
                         double quantity, QString toLocationId)
{
    InventoryBatch batch =
        co_await repository->transfer(action.batchId, std::move(fromLocationId), quantity,
                                      std::move(toLocationId), std::move(action.requestId));
    container->invalidate(batchHistoryProvider(action.batchId));
    co_return batch;
}

} // namespace

QCoro::Task<InventoryBatch> BatchActionController::runAction(QCoro::Task<InventoryBatch> action)
{
    // The controller may be gone once the write returns; the container stays.
    ProviderContainer *container = &this->container();
    auto running = run(std::move(action), {});
    InventoryBatch batch = co_await std::move(running);
    refreshStock(*container);
    container->invalidate(batchesProvider);
    container->invalidate(batchDetailProvider(batch.id()));
    co_return batch;
}

QCoro::Task<InventoryBatch> BatchActionController::transfer(BatchAction action,
                                                            QString fromLocationId, double quantity,
                                                            QString toLocationId)
{
    auto repository = container().read(inventoryBatchRepositoryProvider);
    ProviderContainer *held = &container();
    const QString batchId = action.batchId;
    auto running = runAction(transferAndForgetHistory(std::move(repository), held,
                                                      std::move(action), std::move(fromLocationId),
                                                      quantity, std::move(toLocationId)));
    std::exception_ptr failure;
    try {
        co_return co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    const auto &detail = batchDetailProvider(batchId);
    if (isUncertainOutcome(failure) && held->exists(detail) && held->read(detail).isLoading())
        held->invalidate(detail);
    std::rethrow_exception(failure);
}

QCoro::Task<InventoryBatch> BatchActionController::recall(BatchAction action, QString reason)
{
    auto repository = container().read(inventoryBatchRepositoryProvider);
    auto running =
        runAction(repository->recall(action.batchId, std::move(reason), action.requestId));
    co_return co_await std::move(running);
}

QCoro::Task<InventoryBatch> BatchActionController::expire(BatchAction action)
{
    auto repository = container().read(inventoryBatchRepositoryProvider);
    auto running = runAction(repository->expire(action.batchId, action.requestId));
    co_return co_await std::move(running);
}

QCoro::Task<InventoryBatch> BatchActionController::release(BatchAction action)
{
    auto repository = container().read(inventoryBatchRepositoryProvider);
    auto running = runAction(repository->release(action.batchId, action.requestId));
    co_return co_await std::move(running);
}

QCoro::Task<InventoryBatch> BatchActionController::quarantine(BatchAction action)
{
    auto repository = container().read(inventoryBatchRepositoryProvider);
    auto running = runAction(repository->quarantine(action.batchId, action.requestId));
    co_return co_await std::move(running);
}

const NotifierProvider<BatchActionController> batchActionControllerProvider(
    [](Ref &ref) { return std::make_shared<BatchActionController>(ref.container()); },
    ProviderOptions{QStringLiteral("batchActionControllerProvider"), true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

QCoro::Task<OpeningBatchResult> openLegacyStock(ProviderContainer &container,
                                                std::optional<QString> locationId,
                                                std::optional<QStringList> variantIds,
                                                QString requestId)
{
    ProviderContainer *held = &container;
    auto api = container.read(inventoryApiProvider);
    const auto forgetBatches = [held] {
        held->invalidate(unbatchedStockProvider);
        held->invalidate(variantBatchSummaryProvider);
        held->invalidate(batchesProvider);
    };
    const Json answer = co_await api->openLegacyStock(std::move(locationId), std::move(variantIds),
                                                      std::move(requestId), forgetBatches);
    const Json &data = json::member(answer, "data");
    if (!data.is_null() && !data.is_object())
        throw RecordFormatException(QStringLiteral("opening batches: expected an object"));
    const Json &opened = json::member(data, "opened");
    const Json &skipped = json::member(data, "skipped");
    if ((!opened.is_null() && !opened.is_array()) || (!skipped.is_null() && !skipped.is_array()))
        throw RecordFormatException(QStringLiteral("opening batches: expected a list"));
    OpeningBatchResult result;
    result.openedCount = opened.is_array() ? int(opened.size()) : 0;
    if (skipped.is_array()) {
        for (const Json &item : skipped) {
            if (!item.is_object())
                continue;
            const Json &reason = json::member(item, "reason");
            result.skippedReasons.append(reason.is_null() ? QStringLiteral("Skipped")
                                                          : json::textOf(reason));
        }
    }
    co_return result;
}

} // namespace kelvra
