#pragma once
// Stock batches over the inventory calls: unwraps "data", builds the records and pages, and
// turns a status into its wire text. No online test, no cache.

#include "data/models/inventory_batch_model.h"
#include "data/models/paginated_result.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class InventoryApi;

struct BatchListQuery {
    std::optional<QString> locationId;
    std::optional<BatchStatus> status;
    std::optional<int> expiringWithinDays;
    std::optional<bool> expired;
    std::optional<bool> withStock;
};

class InventoryBatchRepository {
public:
    explicit InventoryBatchRepository(std::shared_ptr<InventoryApi> api);

    QCoro::Task<PaginatedResult<InventoryBatch>> getBatches(BatchListQuery query, int page,
                                                            int perPage);
    // Fails when the answer's "data" is missing or no object.
    QCoro::Task<InventoryBatch> getBatch(QString batchId);
    // The first 50 movements, in the server's order.
    QCoro::Task<PaginatedResult<BatchHistoryEntry>> getHistory(QString batchId);
    // "data" (missing: none), then its "orders" (missing: empty).
    QCoro::Task<QList<AffectedOrder>> getAffectedOrders(QString batchId);

    // Each answers the changed batch, read from "data" (missing or no object fails).
    QCoro::Task<InventoryBatch> transfer(QString batchId, QString fromLocationId, double quantity,
                                         QString toLocationId, QString idempotencyKey);
    // `reason` is the user's own words, sent beside the server's fixed reason code.
    QCoro::Task<InventoryBatch> recall(QString batchId, QString reason, QString idempotencyKey);
    QCoro::Task<InventoryBatch> expire(QString batchId, QString idempotencyKey);
    QCoro::Task<InventoryBatch> release(QString batchId, QString idempotencyKey);
    QCoro::Task<InventoryBatch> quarantine(QString batchId, QString idempotencyKey);

    // The list under "data" then `key` of an answer (a missing or null one of either is
    // empty); every item must be an object.
    static QList<InventoryBatch> batchListOf(const Json &answer);
    static QList<VariantBatchSummaryRow> summaryRowsOf(const Json &answer);
    static QList<UnbatchedStock> unbatchedStockOf(const Json &answer);

private:
    std::shared_ptr<InventoryApi> m_api;
};

} // namespace kelvra
