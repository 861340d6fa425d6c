#pragma once
// The retail backend's stock transfer calls. Each answers the decoded body as it came; every
// write goes under the caller's Idempotency-Key, one per user action, so the retry of an
// action after an uncertain outcome is the same write.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

namespace kelvra {

class ApiClient;

class StockTransfersApi {
public:
    explicit StockTransfersApi(std::shared_ptr<ApiClient> client);

    // GET "/api/v1/stock-transfers" with "status", "origin_location_id" and
    // "destination_location_id" (each only when given), then "per_page" and "page".
    QCoro::Task<Json> list(std::optional<QString> status, std::optional<QString> originLocationId,
                           std::optional<QString> destinationLocationId, int page, int perPage);
    QCoro::Task<Json> get(QString transferId);

    QCoro::Task<Json> create(Json body, QString idempotencyKey);
    QCoro::Task<Json> submit(QString transferId, QString idempotencyKey);
    QCoro::Task<Json> ship(QString transferId, QString idempotencyKey);
    // {"received_quantities": {line id: quantity, ...}} in the given order.
    QCoro::Task<Json> receive(QString transferId, QList<std::pair<QString, double>> quantities,
                              QString idempotencyKey);
    QCoro::Task<Json> cancel(QString transferId, QString idempotencyKey);
    // The answer's body, if any, is not read.
    QCoro::Task<void> remove(QString transferId, QString idempotencyKey);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
