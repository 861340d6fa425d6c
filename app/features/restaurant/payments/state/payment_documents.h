#pragma once
// The documents of a payment transaction for its details view: the order's original receipt,
// a refund's receipt, printing either through the restaurant's document profile and e-mailing
// a refund receipt. The view names the restaurant it was opened for; a write refuses once
// another one is selected.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class ProviderContainer;

inline QString paymentRestaurantChangedMessage()
{
    return QStringLiteral("Restaurant changed. Reopen this transaction.");
}

// The selected store's identifier, none without one.
std::optional<QString> paymentSelectedStoreId(ProviderContainer &container);

// "receipt_" + order id + ".pdf" and "refund_" + refund id + ".pdf", reduced to a clean base
// name: an id from a server can name no folder, parent or device.
QString paymentReceiptFileName(const QString &orderId);
QString paymentRefundFileName(const QString &refundId);

QCoro::Task<QByteArray> paymentReceiptPdf(ProviderContainer &container, QString orderId);
QCoro::Task<QByteArray> paymentRefundPdf(ProviderContainer &container, QString orderId,
                                         QString refundId);
// Throws AppException paymentRestaurantChangedMessage() when `restaurantId` is no longer the
// selected store.
QCoro::Task<> emailPaymentRefund(ProviderContainer &container, std::optional<QString> restaurantId,
                                 QString orderId, QString refundId, QString address);
// A refund receipt with `refundId`, else the receipt. Same refusal as above.
QCoro::Task<bool> printPaymentDocument(ProviderContainer &container,
                                       std::optional<QString> restaurantId, QString orderId,
                                       QString orderNumber, std::optional<QString> refundId);

} // namespace kelvra
