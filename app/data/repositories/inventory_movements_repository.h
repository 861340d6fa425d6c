#pragma once
// Adjustments and quantity changes over the inventory calls: unwraps "data", builds the
// records and pages, and turns reasons into wire texts. No online test, no cache.

#include "data/models/inventory_adjustment_model.h"
#include "data/models/paginated_result.h"

#include <QtCore/QString>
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

    // The change's request body under the given name of its figure.
    static Json quantityChangeBody(const InventoryQuantityChange &change, const char *figureKey);

private:
    std::shared_ptr<InventoryApi> m_api;
};

} // namespace kelvra
