#pragma once
// The retail backend's inventory calls: adjustments, quantity changes, cost corrections and
// stock batches.
// Each sends one request and answers the decoded body as it came (an answer without a body
// fails). Quantity changes carry the caller's Idempotency-Key, one per user action, so a
// retry of that action after an uncertain outcome is the same write and a later action with
// the same body is a new one.

#include "data/models/stock_count_import_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kelvra {

class ApiClient;
class RequestFailure;

class InventoryApi {
public:
    explicit InventoryApi(std::shared_ptr<ApiClient> client);

    // GET "/api/v1/inventory/adjustments" with "location_id" (only when given), "per_page"
    // and "page".
    QCoro::Task<Json> getAdjustments(std::optional<QString> locationId, int perPage, int page);
    QCoro::Task<Json> getAdjustment(QString adjustmentId);

    // POST the variant's "/adjust" path, or PUT the variant's path, with `body` under
    // `idempotencyKey`.
    QCoro::Task<Json> adjustVariantQuantity(QString variantId, Json body, QString idempotencyKey);
    QCoro::Task<Json> setVariantQuantity(QString variantId, Json body, QString idempotencyKey);

    // Cost corrections carry the preview's token instead of a retry key.
    QCoro::Task<Json> previewCostCorrections(Json items);
    QCoro::Task<Json> applyCostCorrections(QString previewToken, QString reason);

    // GET the variant's batch summary, with "location_id" only when given.
    QCoro::Task<Json> getVariantBatchSummary(QString variantId, std::optional<QString> locationId);

    struct BatchQuery {
        std::optional<QString> locationId;
        std::optional<QString> status; // the wire text
        std::optional<int> expiringWithinDays;
        std::optional<bool> expired;
        std::optional<bool> withStock;
    };
    // GET "/api/v1/inventory/batches": the query's members that are given, in their order,
    // then always "per_page" and "page".
    QCoro::Task<Json> getBatches(BatchQuery query, int page, int perPage);
    QCoro::Task<Json> getBatch(QString batchId);
    // GET "/api/v1/inventory/receipts" with "location_id" (only when given), "per_page" 50
    // and "page".
    QCoro::Task<Json> getReceipts(std::optional<QString> locationId, int page);
    // POST the receive body under the caller's Idempotency-Key.
    QCoro::Task<Json> receiveStock(Json body, QString idempotencyKey);
    // {"to_location_id", "notes" (only when not empty), "items": [{"receipt_id", "quantity"}]}
    // with the items in the given order.
    QCoro::Task<Json> relocateReceipts(QList<std::pair<QString, double>> quantities,
                                       std::optional<QString> notes, QString toLocationId,
                                       QString idempotencyKey);

    // GET "/api/v1/inventory/counts" with "location_id" (only when given), "per_page" 25 and
    // "page".
    QCoro::Task<Json> getCounts(std::optional<QString> locationId, int page);
    QCoro::Task<Json> getCount(QString countId);
    // POST the count body under the caller's Idempotency-Key.
    QCoro::Task<Json> createCount(Json body, QString idempotencyKey);
    // {"adjustment_ids", "recount_location_id"? , "notes"? (only when not empty)}.
    QCoro::Task<Json> reverseCount(QString countId, QStringList adjustmentIds,
                                   std::optional<QString> notes,
                                   std::optional<QString> recountLocationId,
                                   QString idempotencyKey);
    // The location's count sheet as CSV bytes; none for an answer without a body.
    QCoro::Task<QByteArray> downloadCountTemplate(QString locationId);
    // The sheet goes up as it is, the server reads it; a preview books nothing, so it carries
    // no retry key.
    QCoro::Task<StockCountImportPreview> previewCountImport(QByteArray fileBytes, QString fileName,
                                                            QString locationId);

    // The first 50 movements: always "page" 1 and "per_page" 50.
    QCoro::Task<Json> getBatchHistory(QString batchId);
    QCoro::Task<Json> getAffectedOrders(QString batchId);
    // "days" only when given.
    QCoro::Task<Json> getExpiringBatches(std::optional<int> days);
    QCoro::Task<Json> getExpiredBatches();
    // "location_id" when given; one "variant_ids[]" per id when a list is given (none: all
    // such stock at the location).
    QCoro::Task<Json> getUnbatchedStock(std::optional<QString> locationId,
                                        std::optional<QStringList> variantIds);

    // Batch writes, each under the caller's Idempotency-Key. A transfer's quantity goes as it
    // is (3 stays 3, 2.5 stays 2.5); a recall always says {"reason": "manual"}; expire,
    // release and quarantine send no body.
    QCoro::Task<Json> transferBatch(QString batchId, QString fromLocationId, double quantity,
                                    QString toLocationId, QString idempotencyKey);
    // {"reason": "manual", "notes": the user's reason}; a server that keeps no notes ignores
    // them.
    QCoro::Task<Json> recallBatch(QString batchId, QString notes, QString idempotencyKey);
    QCoro::Task<Json> expireBatch(QString batchId, QString idempotencyKey);
    QCoro::Task<Json> releaseBatch(QString batchId, QString idempotencyKey);
    QCoro::Task<Json> quarantineBatch(QString batchId, QString idempotencyKey);
    // {"location_id"?, "variant_ids"?}, each only when given. `booked` is called once the
    // server answered 2xx, before the answer is read: the batches may be open even when the
    // answer then fails to read.
    QCoro::Task<Json> openLegacyStock(std::optional<QString> locationId,
                                      std::optional<QStringList> variantIds, QString idempotencyKey,
                                      std::function<void()> booked = {});

    // A write the server booked (2xx) whose kept retry key could not be removed afterwards:
    // its answer's body; none for any other failure. The write is done, so the caller takes
    // it as such instead of reporting a failure that would invite booking it again.
    static std::optional<Json> bookedDespiteRetryState(const RequestFailure &failure);

    // One inventory write under `idempotencyKey` (POST, PUT or DELETE); a write booked despite
    // its retry state answers as booked. `booked` as for openLegacyStock.
    // `largeBody`: the body may be a whole sheet's lines, written on the pool.
    static QCoro::Task<Json> sendWrite(std::shared_ptr<ApiClient> client, QByteArray method,
                                       QString path, std::optional<Json> body,
                                       QString idempotencyKey, std::function<void()> booked = {},
                                       bool largeBody = false);

private:
    QCoro::Task<Json> write(QByteArray method, QString path, std::optional<Json> body,
                            QString idempotencyKey, std::function<void()> booked = {},
                            bool largeBody = false);

    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
