#pragma once
// Adjustments and quantity changes over the inventory calls: unwraps "data", builds the
// records and pages, and turns reasons into wire texts. No online test, no cache.

#include "data/models/inventory_adjustment_model.h"
#include "data/models/inventory_receipt_model.h"
#include "data/models/paginated_result.h"
#include "data/models/stock_count_model.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class InventoryApi;

// One quantity change as the user confirmed it. `change` is the signed amount for an
// adjustment and the counted quantity for a set.
struct InventoryQuantityChange {
    QString variantId;
    double change = 0;
    AdjustmentReason reason = AdjustmentReason::correction;
    std::optional<QString> locationId;
    std::optional<QString> batchId;
    double expectedOnHand = 0;

    bool operator==(const InventoryQuantityChange &) const = default;
};

class InventoryMovementsRepository {
public:
    explicit InventoryMovementsRepository(std::shared_ptr<InventoryApi> api);

    QCoro::Task<PaginatedResult<InventoryAdjustment>>
    getAdjustments(std::optional<QString> locationId, int page, int perPage);
    // Fails with "Adjustment not found" when the answer has no "data".
    QCoro::Task<InventoryAdjustment> getAdjustment(QString adjustmentId);

    // Body {"adjustment", "reason", "location_id"?, "batch_id"?, "expected_on_hand"}.
    QCoro::Task<InventoryMutationResult> adjustVariantQuantity(InventoryQuantityChange change,
                                                               QString idempotencyKey);
    // Body {"quantity", "reason", "location_id"?, "batch_id"?, "expected_on_hand"}.
    QCoro::Task<InventoryMutationResult> setVariantQuantity(InventoryQuantityChange change,
                                                            QString idempotencyKey);

    // A page of 50 receipt lines ("data" null or missing: an empty page).
    QCoro::Task<PaginatedResult<StockReceiptEntry>> getReceipts(std::optional<QString> locationId,
                                                                int page);
    // Both fail with "Empty response body" when the answer's "data" is null or missing.
    QCoro::Task<ReceiveStockResponse> receiveStock(ReceiveStockRequest request,
                                                   QString idempotencyKey);
    QCoro::Task<ReceiptRelocationResult> relocateReceipts(ReceiptRelocationItems quantities,
                                                          std::optional<QString> notes,
                                                          QString toLocationId,
                                                          QString idempotencyKey);

    // A page of 25 counts.
    QCoro::Task<PaginatedResult<StockCountSummary>> getCounts(std::optional<QString> locationId,
                                                              int page);
    // Fails with "Count not found" when the answer has no "data".
    QCoro::Task<StockCountDetail> getCount(QString countId);
    // Both fail with "Empty response body" when the answer has no "data".
    QCoro::Task<StockCountResponse> createCount(StockCountRequest request, QString idempotencyKey);
    QCoro::Task<StockCountReversalResult> reverseCount(QString countId, QStringList adjustmentIds,
                                                       std::optional<QString> notes,
                                                       std::optional<QString> recountLocationId,
                                                       QString idempotencyKey);

    // The change's request body under the given name of its figure.
    static Json quantityChangeBody(const InventoryQuantityChange &change, const char *figureKey);

private:
    std::shared_ptr<InventoryApi> m_api;
};

} // namespace kelvra
