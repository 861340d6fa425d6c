#include "data/repositories/inventory_batch_repository.h"

#include "data/api/endpoints/inventory_api.h"
#include "data/models/record_format_exception.h"

namespace kelvra {

namespace {

// The items of answer["data"][key]; a missing or null "data" or list is empty.
template<class T, class Read> QList<T> nestedListOf(const Json &answer, const char *key, Read read)
{
    const Json &data = json::member(answer, "data");
    if (!data.is_null() && !data.is_object())
        throw RecordFormatException(QStringLiteral("batch answer: expected an object"));
    const Json &items = json::member(data, key);
    QList<T> out;
    if (items.is_null())
        return out;
    if (!items.is_array())
        throw RecordFormatException(QStringLiteral("batch answer: expected a list"));
    for (const Json &item : items) {
        if (!item.is_object())
            throw RecordFormatException(QStringLiteral("batch answer: expected an object"));
        out.append(read(item));
    }
    return out;
}

InventoryBatch batchOf(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw RecordFormatException(QStringLiteral("batch answer: expected an object"));
    return InventoryBatch::fromJson(data);
}

} // namespace

InventoryBatchRepository::InventoryBatchRepository(std::shared_ptr<InventoryApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<PaginatedResult<InventoryBatch>>
InventoryBatchRepository::getBatches(BatchListQuery query, int page, int perPage)
{
    auto api = m_api;
    InventoryApi::BatchQuery wire{
        std::move(query.locationId),
        query.status ? std::optional<QString>(batchStatusWire(*query.status)) : std::nullopt,
        query.expiringWithinDays, query.expired, query.withStock};
    const Json answer = co_await api->getBatches(std::move(wire), page, perPage);
    co_return PaginatedResult<InventoryBatch>::fromAnswer(answer);
}

QCoro::Task<InventoryBatch> InventoryBatchRepository::getBatch(QString batchId)
{
    auto api = m_api;
    const Json answer = co_await api->getBatch(std::move(batchId));
    co_return batchOf(answer);
}

QCoro::Task<PaginatedResult<BatchHistoryEntry>>
InventoryBatchRepository::getHistory(QString batchId)
{
    auto api = m_api;
    const Json answer = co_await api->getBatchHistory(std::move(batchId));
    co_return PaginatedResult<BatchHistoryEntry>::fromAnswer(answer);
}

QCoro::Task<QList<AffectedOrder>> InventoryBatchRepository::getAffectedOrders(QString batchId)
{
    auto api = m_api;
    const Json answer = co_await api->getAffectedOrders(std::move(batchId));
    co_return nestedListOf<AffectedOrder>(answer, "orders", &AffectedOrder::fromJson);
}

QCoro::Task<InventoryBatch>
InventoryBatchRepository::transfer(QString batchId, QString fromLocationId, double quantity,
                                   QString toLocationId, QString idempotencyKey)
{
    auto api = m_api;
    const Json answer =
        co_await api->transferBatch(std::move(batchId), std::move(fromLocationId), quantity,
                                    std::move(toLocationId), std::move(idempotencyKey));
    co_return batchOf(answer);
}

QCoro::Task<InventoryBatch> InventoryBatchRepository::recall(QString batchId, QString reason,
                                                             QString idempotencyKey)
{
    auto api = m_api;
    const Json answer =
        co_await api->recallBatch(std::move(batchId), std::move(reason), std::move(idempotencyKey));
    co_return batchOf(answer);
}

QCoro::Task<InventoryBatch> InventoryBatchRepository::expire(QString batchId,
                                                             QString idempotencyKey)
{
    auto api = m_api;
    const Json answer = co_await api->expireBatch(std::move(batchId), std::move(idempotencyKey));
    co_return batchOf(answer);
}

QCoro::Task<InventoryBatch> InventoryBatchRepository::release(QString batchId,
                                                              QString idempotencyKey)
{
    auto api = m_api;
    const Json answer = co_await api->releaseBatch(std::move(batchId), std::move(idempotencyKey));
    co_return batchOf(answer);
}

QCoro::Task<InventoryBatch> InventoryBatchRepository::quarantine(QString batchId,
                                                                 QString idempotencyKey)
{
    auto api = m_api;
    const Json answer =
        co_await api->quarantineBatch(std::move(batchId), std::move(idempotencyKey));
    co_return batchOf(answer);
}

QList<InventoryBatch> InventoryBatchRepository::batchListOf(const Json &answer)
{
    return nestedListOf<InventoryBatch>(answer, "batches", &InventoryBatch::fromJson);
}

QList<VariantBatchSummaryRow> InventoryBatchRepository::summaryRowsOf(const Json &answer)
{
    return nestedListOf<VariantBatchSummaryRow>(answer, "batches",
                                                &VariantBatchSummaryRow::fromJson);
}

QList<UnbatchedStock> InventoryBatchRepository::unbatchedStockOf(const Json &answer)
{
    return nestedListOf<UnbatchedStock>(answer, "items", &UnbatchedStock::fromJson);
}

} // namespace kelvra
