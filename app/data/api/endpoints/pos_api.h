#pragma once
// The retail backend's point-of-sale calls: stock locations and their stock levels, and the
// till's order fields. Answers are the bodies as sent; failures are the client's AppExceptions.

#include "core/state/provider.h"
#include "core/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

class PosApi {
public:
    explicit PosApi(std::shared_ptr<ApiClient> client);

    // GET /api/v1/inventory/locations; the locations are in "data".
    QCoro::Task<Json> getLocations();

    // One page of a location's stock levels. "out_of_stock" goes only when asked for and
    // "product_id" only when given.
    QCoro::Task<Json> getInventoryByLocation(QString locationId, int perPage, int page = 1,
                                             QString status = QStringLiteral("all"),
                                             bool outOfStock = false,
                                             std::optional<QString> productId = std::nullopt);

    // GET "/api/v1/pos/app-config/order-fields"; the definitions are in "data"."custom_fields".
    // An answer without a body fails.
    QCoro::Task<Json> getOrderFields();

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<PosApi>> posApiProvider;

} // namespace kelvra
