#pragma once
// The retail backend's inventory calls: adjustments, quantity changes and cost corrections.
// Each sends one request and answers the decoded body as it came (an answer without a body
// fails). Quantity changes carry the caller's Idempotency-Key, one per user action, so a
// retry of that action after an uncertain outcome is the same write and a later action with
// the same body is a new one.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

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

    // A write the server booked (2xx) whose kept retry key could not be removed afterwards:
    // its answer's body; none for any other failure. The write is done, so the caller takes
    // it as such instead of reporting a failure that would invite booking it again.
    static std::optional<Json> bookedDespiteRetryState(const RequestFailure &failure);

private:
    QCoro::Task<Json> write(QByteArray method, QString path, Json body, QString idempotencyKey);

    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
