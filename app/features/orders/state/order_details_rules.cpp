#include "features/orders/state/order_details_rules.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

bool orderDetailsHasTime(const std::optional<QDateTime> &time)
{
    return time.has_value();
}

std::optional<QString> orderDetailsAddressPart(const CustomerAddress &address, const QString &part)
{
    if (part == u"first_name"_s)
        return address.firstName();
    if (part == u"last_name"_s)
        return address.lastName();
    if (part == u"company"_s)
        return address.company();
    if (part == u"address1"_s)
        return address.address1();
    if (part == u"address2"_s)
        return address.address2();
    if (part == u"phone"_s)
        return address.phone();
    return std::nullopt;
}

// A value as a save compares it: trimmed, and nothing when that leaves no text.
std::optional<QString> orderDetailsNormalised(const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    const QString trimmed = value->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

bool canEditOrderDetails(const OrderModel &order)
{
    const QString financial = order.financialStatus();
    return !order.isCancelled() && !orderDetailsHasTime(order.cancelledAt()) &&
           !orderDetailsHasTime(order.closedAt()) && financial != u"refunded"_s &&
           financial != u"partially_refunded"_s;
}

bool canEditOrderAddresses(const OrderModel &order)
{
    const std::optional<QString> &fulfilment = order.fulfillmentStatus();
    return canEditOrderDetails(order) && !order.isFulfilled() &&
           (!fulfilment || *fulfilment == u"unfulfilled"_s) &&
           !orderDetailsHasTime(order.readyForPickupAt()) &&
           !orderDetailsHasTime(order.pickedUpAt());
}

bool offersAddDeliveryAddress(const OrderModel &order)
{
    const std::optional<QString> &type = order.fulfillmentType();
    return !order.shippingAddress() && (!type || *type == u"shipping"_s) &&
           canEditOrderAddresses(order);
}

bool canEditOrderShippingAddress(const OrderModel &order)
{
    return canEditOrderAddresses(order) &&
           order.fulfillmentType().value_or(QString()) != u"local_delivery"_s;
}

const QStringList &orderDetailsAddressParts()
{
    static const QStringList parts = {u"first_name"_s, u"last_name"_s, u"company"_s,
                                      u"address1"_s,   u"address2"_s,  u"phone"_s};
    return parts;
}

QList<OrderDetailsField> orderDetailsFields(const OrderModel &order)
{
    QList<OrderDetailsField> fields = {{u"email"_s, order.email()},
                                       {u"phone"_s, order.phone()},
                                       {u"note"_s, order.note()},
                                       {u"reason"_s, std::nullopt}};
    const auto addAddress = [&fields](const QString &key,
                                      const std::optional<CustomerAddress> &address) {
        if (!address)
            return;
        for (const QString &part : orderDetailsAddressParts())
            fields.append({key + u'.' + part, orderDetailsAddressPart(*address, part)});
    };
    addAddress(u"shipping_address"_s, order.shippingAddress());
    addAddress(u"billing_address"_s, order.billingAddress());
    return fields;
}

Json orderDetailsChanges(const QList<OrderDetailsField> &fields,
                         const QHash<QString, QString> &current)
{
    Json changes = Json::object();
    for (const OrderDetailsField &field : fields) {
        if (field.key == u"reason"_s)
            continue;
        const std::optional<QString> now = orderDetailsNormalised(current.value(field.key));
        // A start value with stray blanks is not a change the user made.
        if (now == orderDetailsNormalised(field.start))
            continue;
        const Json value = json::fromOptionalQString(now);
        const qsizetype dot = field.key.indexOf(u'.');
        if (dot < 0) {
            changes[field.key.toStdString()] = value;
            continue;
        }
        Json &nested = changes[field.key.left(dot).toStdString()];
        if (!nested.is_object())
            nested = Json::object();
        nested[field.key.mid(dot + 1).toStdString()] = value;
    }
    return changes;
}

bool isValidOrderEmail(const QString &trimmedEmail)
{
    static const QRegularExpression pattern(u"^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"_s);
    return trimmedEmail.isEmpty() || pattern.match(trimmedEmail).hasMatch();
}

} // namespace kelvra
