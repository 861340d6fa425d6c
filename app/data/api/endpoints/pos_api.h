#pragma once
// The retail backend's point-of-sale calls: stock locations and their stock levels, and the
// till's order fields. Answers are the bodies as sent; failures are the client's AppExceptions.

#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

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

    // The till's configuration, held carts, gift card and store credit lookups. Each yields
    // the whole answer envelope; an answer without a body fails.
    QCoro::Task<Json> getReceiptSettings();
    QCoro::Task<Json> updateReceiptSettings(Json settings);
    QCoro::Task<Json> resetReceiptSettings();
    QCoro::Task<Json> getInvoiceSettings();
    QCoro::Task<Json> updateInvoiceSettings(Json settings);
    QCoro::Task<Json> resetInvoiceSettings();
    QCoro::Task<Json> getBarcodeSettings();
    QCoro::Task<Json> getCustomerFields();
    // {"code": code}; the caller trims the code.
    QCoro::Task<Json> validateGiftCard(QString code);
    // {"customer_id": customerId}.
    QCoro::Task<Json> validateStoreCredit(QString customerId);
    // Keys in order: "cart", then "customer_id", "note" and "name" only when given. A
    // non-empty key goes as the "Idempotency-Key" header, the same on every retry.
    QCoro::Task<Json> holdOrder(Json cart, std::optional<QString> customerId = std::nullopt,
                                std::optional<QString> name = std::nullopt,
                                std::optional<QString> note = std::nullopt,
                                QString idempotencyKey = {});
    QCoro::Task<Json> getHeldOrders();
    // An empty id is refused before any request; an empty 2xx (204) is success, given as {}.
    QCoro::Task<Json> deleteHeldOrder(QString id);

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
