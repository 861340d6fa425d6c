#pragma once
// The guest check of an order as a document: its PDF for the preview and its e-mail to a guest,
// over the restaurant order client. Failures reach the caller unchanged.

#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>

namespace kelvra {

class ProviderContainer;

// The order's check, then that check's PDF, checked to be one.
QCoro::Task<QByteArray> loadGuestCheckPdf(ProviderContainer &container, QString orderId);
QCoro::Task<> emailGuestCheck(ProviderContainer &container, QString orderId, QString address);
// One split check of the current order printed as its own guest check; false when the print
// was not handed on or the check is not one of the order's.
QCoro::Task<bool> printSplitGuestCheck(ProviderContainer &container, QString checkId);

// What the footer shows of a split check: "Check #1003-1", what it still owes (or "Paid"),
// and whether it can be paid now.
struct OrderSplitCheckRow {
    QString checkId;
    QString title;
    QString amount;
    bool payable = false;
    bool operator==(const OrderSplitCheckRow &) const = default;
};
QList<OrderSplitCheckRow> orderSplitCheckRows(const QList<RestaurantOrderModel> &checks,
                                              const QString &currency, bool saving);

// A failure as one sentence for the screen.
QString guestCheckFailureText(std::exception_ptr failure);
// A failure as the diagnostic log may keep it: its kind, HTTP status and message, never the
// request's address, query, headers or body.
QString guestCheckFailureLogText(std::exception_ptr failure);

} // namespace kelvra
