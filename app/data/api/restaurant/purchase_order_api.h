#pragma once
// The restaurant's purchase orders: the list by page, one order, its header, lines and status
// steps. The paths name no restaurant (the restaurant client sends the selected one); every
// identifier, a number or a text, becomes one encoded path segment and an empty one fails the
// call before anything is sent. Each call returns the answer's body as sent (an empty object
// for none), or nothing where the answer is dropped, and lets failures through.

#include "data/models/money.h"
#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

class PurchaseOrderApi {
public:
    explicit PurchaseOrderApi(std::shared_ptr<ApiClient> client);

    static QString purchaseOrdersPath() { return QStringLiteral("/api/v1/purchase-orders"); }

    QCoro::Task<Json> list(int page);
    QCoro::Task<Json> show(QString orderId);
    // {"supplier_id", "tax", "shipping", "items", "expected_date" (only with a date), "notes"}:
    // each line copied with "quantity_ordered" from its own, else from its "quantity". Under
    // `idempotencyKey` when there is one: a draft saved again after no answer is made once.
    QCoro::Task<Json> create(QString supplierId, Json lines, std::optional<QDate> expectedDate,
                             QString notes, Money shipping, Money tax,
                             QString idempotencyKey = QString());
    QCoro::Task<Json> update(QString orderId, Json fields);
    // No body.
    QCoro::Task<Json> submit(QString orderId);
    QCoro::Task<Json> confirm(QString orderId);
    // {"items"}: each line copied with "purchase_order_item_id" from its own, else "item_id";
    // under `idempotencyKey` when there is one.
    QCoro::Task<Json> receive(QString orderId, Json lines, QString idempotencyKey = QString());
    // An empty JSON object.
    QCoro::Task<Json> cancel(QString orderId);
    QCoro::Task<> deleteOrder(QString orderId);
    // {"ingredient_id", "quantity_ordered", "unit_price", "unit"}; the price in millionths,
    // sent with every decimal it has.
    QCoro::Task<Json> addItem(QString orderId, QString ingredientId, double quantityOrdered,
                              QString unit, std::int64_t unitPriceMicros);
    QCoro::Task<> removeItem(QString orderId, QString itemId);
    QCoro::Task<> updateItem(QString orderId, QString itemId, Json fields);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
