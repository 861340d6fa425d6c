#include "features/orders/state/order_action_rules.h"

#include "features/orders/state/order_adjustment_form.h"
#include "features/orders/state/order_detail_model.h"
#include "features/orders/state/order_details_rules.h"
#include "foundation/utils/format/formatting.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

bool orderActionIsPaid(const OrderModel &order)
{
    return order.isPaid() || order.financialStatus() == u"paid"_s;
}

bool orderActionStatusIn(const std::optional<QString> &status, std::initializer_list<QString> set)
{
    if (!status)
        return false;
    for (const QString &value : set) {
        if (*status == value)
            return true;
    }
    return false;
}

bool orderActionFulfilmentApplies(const OrderActionBarInputs &inputs)
{
    const OrderModel &order = inputs.order;
    if (order.isPosOrder() &&
        orderActionStatusIn(order.financialStatus(),
                            {u"pending"_s, u"partially_paid"_s, u"on_credit"_s}))
        return true;
    return inputs.isNonPosOrder || order.fulfillmentType() == u"shipping"_s ||
           order.shippingAddress().has_value() || order.totalShippingCents() > 0;
}

// Presence only: an empty address still counts.
bool orderActionHasEmail(const OrderModel &order)
{
    if (order.email())
        return true;
    return order.customer() && order.customer()->email().has_value();
}

} // namespace

OrderActionBarInputs orderActionBarInputs(const OrderModel &order, const OrderPerms &perms)
{
    OrderActionBarInputs inputs;
    inputs.order = order;
    inputs.isNonPosOrder = isNonPosOrder(order);
    inputs.perms = perms;
    inputs.showRefund = showOrderRefund(order, perms);
    inputs.showMarkPaid = showOrderMarkPaid(order, perms);
    inputs.showPaymentProofs = orderSupportsPaymentProof(order);
    inputs.guards = {canAmendOrderItems(order), canExchangeOrderItems(order),
                     canEditOrderDetails(order)};
    return inputs;
}

qint64 orderExcessPaidCents(const OrderModel &order)
{
    qint64 paidIn = 0;
    qint64 refundedOut = 0;
    for (const TransactionModel &transaction : order.transactions()) {
        if (transaction.status() != u"success"_s)
            continue;
        const QString kind = transaction.kind().value_or(QString());
        const QString gateway = transaction.gateway().value_or(QString());
        if ((kind == u"sale"_s || kind == u"capture"_s) && gateway != u"credit"_s &&
            gateway != u"insurance"_s)
            paidIn = addCents(paidIn, transaction.amountCents());
        else if (kind == u"refund"_s)
            refundedOut = addCents(refundedOut, transaction.amountCents());
    }
    return paidIn - refundedOut;
}

QList<OrderActionButton> orderActionButtons(const OrderActionBarInputs &inputs)
{
    const OrderModel &order = inputs.order;
    const OrderPerms &perms = inputs.perms;
    const OrderActionGuards &guards = inputs.guards;
    const bool cancelled = order.isCancelled();
    const bool paid = orderActionIsPaid(order);
    const std::optional<QString> fulfilment = order.fulfillmentStatus();
    const bool notShipped =
        !orderActionStatusIn(fulfilment, {u"fulfilled"_s, u"shipped"_s, u"delivered"_s});
    const bool fulfilmentStarted = orderActionStatusIn(
        fulfilment, {u"fulfilled"_s, u"partial"_s, u"shipped"_s, u"delivered"_s});
    const bool isPickup = order.fulfillmentType() == u"pickup"_s;
    const bool isLocalDelivery = order.fulfillmentType() == u"local_delivery"_s;
    const bool fulfilmentApplies = orderActionFulfilmentApplies(inputs);
    const QString source = order.sourceName().value_or(QString());
    const bool posLike = order.isPosOrder() || source == u"pos"_s || source == u"pos_offline"_s;
    const QString status = order.financialStatus();

    QList<OrderActionButton> buttons;
    const auto add = [&buttons](bool shown, OrderActionKind kind, const QString &label,
                                OrderActionStyle style) {
        if (shown)
            buttons.append(OrderActionButton{kind, label, style});
    };
    using Kind = OrderActionKind;
    using Style = OrderActionStyle;
    add(perms.canWrite && guards.canAmendItems, Kind::editItems, u"Edit items"_s, Style::outlined);
    add(perms.canWrite && perms.canRefund && guards.canExchangeItems, Kind::exchange, u"Exchange"_s,
        Style::outlined);
    add(perms.canWrite && perms.canRefund && guards.canEditDetails &&
            orderExcessPaidCents(order) > order.totalPriceCents(),
        Kind::settleRefundDue, u"Settle refund due"_s, Style::outlined);
    add(perms.canWrite && guards.canEditDetails, Kind::editDetails, u"Edit details"_s,
        Style::outlined);
    add(perms.canWrite, Kind::assignCustomer,
        order.customerId() ? u"Change customer"_s : u"Assign customer"_s, Style::outlined);
    add(!isPickup && fulfilmentApplies && perms.canFulfill && notShipped && !cancelled &&
            !order.supportsLocationFulfillment(),
        Kind::fulfill, isLocalDelivery ? u"Hand off for delivery"_s : u"Fulfill order"_s,
        Style::primary);
    add(isPickup && perms.canFulfill && !cancelled && !order.pickedUpAt(), Kind::pickup,
        order.readyForPickupAt() ? u"Mark picked up"_s : u"Mark ready for pickup"_s,
        Style::primary);
    add(!isPickup && fulfilmentApplies && fulfilmentStarted && perms.canFulfill && !cancelled,
        Kind::updateTracking, u"Update delivery progress"_s, Style::outlined);
    add(inputs.showMarkPaid, Kind::markPaid, u"Mark as paid"_s, Style::secondary);
    add(paid, Kind::printReceipt, u"Print receipt"_s, Style::outlined);
    add((posLike && !cancelled && perms.canWrite) ||
            (!posLike && paid && orderActionHasEmail(order)),
        Kind::sendReceipt, u"Send receipt"_s, Style::outlined);
    add(!cancelled, Kind::printInvoice, u"Print invoice"_s, Style::outlined);
    add(!cancelled, Kind::downloadInvoice, u"Download invoice"_s, Style::outlined);
    add(inputs.showPaymentProofs, Kind::paymentProofs, u"Payment proofs"_s, Style::outlined);
    add(inputs.showRefund && !cancelled, Kind::refund, u"Return / Refund"_s, Style::danger);
    add(perms.canCancel && !cancelled && !order.isFulfilled() && status != u"refunded"_s &&
            status != u"partially_refunded"_s,
        Kind::cancel, u"Cancel order"_s, Style::dangerText);
    return buttons;
}

QString orderActionsLockedText()
{
    return u"No actions available with your permissions."_s;
}

// ---- dialogs ------------------------------------------------------------------------------

const QList<OrderChoice> &orderMarkPaidGateways()
{
    static const QList<OrderChoice> gateways{{u"Cash"_s, u"cash"_s},
                                             {u"Card"_s, u"card"_s},
                                             {u"Bank transfer"_s, u"bank_transfer"_s},
                                             {u"Cash on Delivery"_s, u"cash_on_delivery"_s},
                                             {u"Other"_s, u"other"_s}};
    return gateways;
}

const QList<OrderChoice> &orderTrackingTypes()
{
    static const QList<OrderChoice> types{{u"Processing"_s, u"processing"_s},
                                          {u"In transit"_s, u"in_transit"_s},
                                          {u"Out for delivery"_s, u"out_for_delivery"_s},
                                          {u"Delivered"_s, u"delivered"_s},
                                          {u"Note"_s, u"note_added"_s}};
    return types;
}

std::optional<QString> orderDialogText(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<OrderModel> orderAdjustmentReplacement(const Json &result)
{
    const Json &replacement = json::member(result, "replacement_order");
    if (!replacement.is_object())
        return std::nullopt;
    return OrderModel::fromJson(replacement);
}

QString orderAdjustmentOutcomeMessage(const Json &result, const std::optional<QString> &currency)
{
    // Numbers keep the form they came in ("12.5"), texts are shown as they are.
    const auto asReceived = [](const Json &value) {
        if (value.is_string())
            return json::toQString(value);
        if (value.is_null())
            return QString();
        return QString::fromStdString(value.dump());
    };
    const Json replacement = json::member(result, "replacement_order");
    const QString head = replacement.is_object()
                             ? u"Replacement order #"_s +
                                   asReceived(json::member(replacement, "order_number")) +
                                   u" created"_s
                             : u"Order items updated"_s;
    return head + u"; payment due: "_s + currency.value_or(QString()) + u' ' +
           asReceived(json::member(result, "amount_due")) + u"; refund due: "_s +
           asReceived(json::member(result, "refund_due"));
}

QString orderCancelReason(const QString &typed)
{
    return typed.trimmed();
}

bool orderTrackingShowsFields(const QString &type)
{
    return type == u"in_transit"_s || type == u"out_for_delivery"_s || type == u"delivered"_s;
}

OrderEventInput orderTrackingEvent(const OrderTrackingFields &fields)
{
    OrderEventInput event;
    event.type = fields.type;
    event.description = orderDialogText(fields.note);
    if (orderTrackingShowsFields(fields.type)) {
        event.trackingNumber = orderDialogText(fields.trackingNumber);
        event.carrier = orderDialogText(fields.carrier);
        event.trackingUrl = orderDialogText(fields.trackingUrl);
        event.location = orderDialogText(fields.location);
    }
    event.isCustomerVisible = fields.customerVisible;
    event.notifyCustomer = fields.notifyCustomer;
    return event;
}

QString fulfillLineQuantityText(double quantity)
{
    if (!std::isfinite(quantity))
        return u"0.0"_s;
    if (quantity == std::trunc(quantity))
        return QString::number(quantity, 'f', 1);
    return QString::number(quantity, 'g', 15);
}

QString fulfillLineSubtitle(const LineItemModel &line)
{
    QString text = u"Qty "_s + fulfillLineQuantityText(line.quantity());
    if (line.variantTitle() && !line.variantTitle()->isEmpty())
        text += u" · "_s + *line.variantTitle();
    return text;
}

} // namespace kelvra
