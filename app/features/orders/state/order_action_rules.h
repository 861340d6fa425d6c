#pragma once
// What the order sheet's action bar decides without widgets: which buttons an order offers to
// the signed-in user now, in their fixed order, and the values its small dialogs hand back
// (gateways, delivery-progress types, the fields a progress update keeps).

#include "data/models/order_model.h"
#include "data/repositories/order_repository.h"
#include "features/orders/state/order_perms.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// Every button the bar can show, in the order it shows them.
enum class OrderActionKind {
    editItems,
    exchange,
    settleRefundDue,
    editDetails,
    assignCustomer,
    fulfill,
    pickup,
    updateTracking,
    markPaid,
    printReceipt,
    sendReceipt,
    printInvoice,
    downloadInvoice,
    paymentProofs,
    refund,
    cancel,
};

// outlined; filled in the primary colour; filled in the secondary tone; outlined in the
// error colour; a text button in the error colour.
enum class OrderActionStyle { outlined, primary, secondary, danger, dangerText };

struct OrderActionButton {
    OrderActionKind kind;
    QString label;
    OrderActionStyle style;

    bool operator==(const OrderActionButton &) const = default;
};

// The item, exchange and details guards, worked out by their own rules and passed in.
struct OrderActionGuards {
    bool canAmendItems = false;
    bool canExchangeItems = false;
    bool canEditDetails = false;
};

// What the sheet hands the bar: the order as last loaded and the rules it worked out.
struct OrderActionBarInputs {
    OrderModel order;
    bool isNonPosOrder = false;
    OrderPerms perms;
    bool showRefund = false;
    bool showMarkPaid = false;
    bool showPaymentProofs = false;
    OrderActionGuards guards;
};

// The bar's inputs as the sheet works them out for `order`; the guards stay false.
OrderActionBarInputs orderActionBarInputs(const OrderModel &order, const OrderPerms &perms);

// Paid in (successful sales and captures, store credit and insurance left out) less the
// successful refunds, in cents.
qint64 orderExcessPaidCents(const OrderModel &order);

// The buttons the order offers now, in bar order. A cancelled order does not offer "Fulfill
// order": nothing is left to hand over once it is cancelled.
QList<OrderActionButton> orderActionButtons(const OrderActionBarInputs &inputs);

// The text the bar shows instead of buttons when there are none.
QString orderActionsLockedText();

// What an item adjustment's answer reports: "Order items updated" (or "Replacement order #N
// created"), then "; payment due: ", the order's currency code, " ", the amount due, and
// "; refund due: " with the refund due, both as the server sent them.
QString orderAdjustmentOutcomeMessage(const Json &result, const std::optional<QString> &currency);
// The replacement order an exchange made, when the answer carries one as an object.
std::optional<OrderModel> orderAdjustmentReplacement(const Json &result);

// ---- dialogs ------------------------------------------------------------------------------

// A shown label and the value it stands for, in the order a drop-down offers them.
struct OrderChoice {
    QString label;
    QString value;
};

// Cash, Card, Bank transfer, Cash on Delivery, Other.
const QList<OrderChoice> &orderMarkPaidGateways();
// Processing, In transit, Out for delivery, Delivered, Note.
const QList<OrderChoice> &orderTrackingTypes();

struct MarkPaidResult {
    QString gateway;
    std::optional<QString> note; // trimmed; absent when that leaves nothing

    bool operator==(const MarkPaidResult &) const = default;
};

// A typed text trimmed; absent when that leaves nothing.
std::optional<QString> orderDialogText(const QString &typed);
// The cancel dialog's reason: trimmed, an empty text when nothing is left (still a
// confirmation).
QString orderCancelReason(const QString &typed);

// The carrier, number, URL and location fields belong to in-transit, out-for-delivery and
// delivered updates only.
bool orderTrackingShowsFields(const QString &type);

// What the progress dialog's fields hold.
struct OrderTrackingFields {
    QString type;
    QString carrier;
    QString trackingNumber;
    QString trackingUrl;
    QString location;
    QString note;
    bool customerVisible = true;
    bool notifyCustomer = true;
};
// The update to post: trimmed texts, absent when empty; the tracking texts also absent when
// the type hides them, whatever the hidden fields still hold.
OrderEventInput orderTrackingEvent(const OrderTrackingFields &fields);

// A line's quantity as the fulfil dialog shows it, always with a fraction: "2.0", "1.5".
QString fulfillLineQuantityText(double quantity);
// "Qty 3.0 · Large", or "Qty 3.0" without a variant title.
QString fulfillLineSubtitle(const LineItemModel &line);

} // namespace kelvra
