#pragma once
// Requests of the retail backend's orders: each builds method, path, query and body and hands
// back the whole decoded answer. Writes that must not happen twice take the caller's
// Idempotency-Key, made once per sale or dialog and resent on every retry. An answer without
// a body fails every operation; request failures are the client's own.

#include "data/api/api_client.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class OrderApi {
public:
    explicit OrderApi(std::shared_ptr<ApiClient> client);

    QCoro::Task<Json> createOrder(Json body, QString idempotencyKey);
    QCoro::Task<Json> getOrders(ApiClient::QueryParameters query);
    QCoro::Task<Json> getOrder(QString orderId);
    QCoro::Task<Json> cancelOrder(QString orderId, Json body);
    // The invoice document (a PDF) exactly as it arrived.
    QCoro::Task<QByteArray> downloadInvoice(QString orderId);
    QCoro::Task<Json> sendReceipt(QString orderId, Json body);
    QCoro::Task<Json> markOrderPaid(QString orderId, Json body, QString idempotencyKey);
    QCoro::Task<Json> markReadyForPickup(QString orderId);
    QCoro::Task<Json> markPickedUp(QString orderId);
    QCoro::Task<Json> assignCustomer(QString orderId, Json body);
    QCoro::Task<Json> updateOrder(QString orderId, Json body);
    QCoro::Task<Json> changeFulfillmentLocation(QString orderId, Json body);
    QCoro::Task<Json> previewDeliveryAddress(QString orderId, Json body);
    QCoro::Task<Json> addDeliveryAddress(QString orderId, Json body);
    QCoro::Task<Json> previewAdjustment(QString orderId, Json body);
    QCoro::Task<Json> commitAdjustment(QString orderId, Json body);
    QCoro::Task<Json> previewExcessSettlement(QString orderId);
    QCoro::Task<Json> settleExcessPayment(QString orderId, Json body);
    // The queued offline sales in one batch: {"orders": [...]}.
    QCoro::Task<Json> syncOfflineOrders(Json orders);

    QCoro::Task<Json> getOrderEvents(QString orderId);
    QCoro::Task<Json> addOrderEvent(QString orderId, Json body, QString idempotencyKey);
    QCoro::Task<Json> getFulfillments(QString orderId);
    QCoro::Task<Json> createFulfillment(QString orderId, Json body, QString idempotencyKey);
    QCoro::Task<Json> updateFulfillment(QString orderId, QString fulfillmentId, Json body);
    QCoro::Task<Json> cancelFulfillment(QString orderId, QString fulfillmentId);

    QCoro::Task<Json> previewRefund(QString orderId, Json body);
    QCoro::Task<Json> refundOrder(QString orderId, Json body, QString idempotencyKey);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
