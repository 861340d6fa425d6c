#include "features/orders/state/order_fulfillment_rules.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

std::optional<QString> fulfillmentGroupKey(const LineItemModel &line)
{
    if (line.locationId())
        return line.locationId();
    if (line.location())
        return line.location()->id();
    return std::nullopt;
}

// The three tracking members compare as shown: absent and empty are the same.
std::optional<std::optional<QString>>
fulfillmentTrackingMember(const std::optional<QString> &current, const std::optional<QString> &edit)
{
    const QString before = current.value_or(QString()).trimmed();
    const QString after = edit.value_or(QString());
    if (before == after)
        return std::nullopt;
    return std::optional<QString>(edit);
}

} // namespace

bool isOutstandingOrderLine(const LineItemModel &line)
{
    return !line.fulfillmentStatus() || *line.fulfillmentStatus() == u"unfulfilled"_s;
}

QString orderLineLocationName(const LineItemModel &line)
{
    if (line.location())
        return line.location()->name();
    if (!line.locationId())
        return u"Location not recorded"_s;
    return u"Location "_s + *line.locationId();
}

QList<LineItemModel> OrderFulfillmentGroup::outstandingLines() const
{
    QList<LineItemModel> outstanding;
    for (const LineItemModel &line : lines) {
        if (isOutstandingOrderLine(line))
            outstanding.append(line);
    }
    return outstanding;
}

QString OrderFulfillmentGroup::locationName() const
{
    return lines.isEmpty() ? u"Location not recorded"_s : orderLineLocationName(lines.front());
}

QList<OrderFulfillmentGroup> orderFulfillmentGroups(const OrderModel &order)
{
    QList<OrderFulfillmentGroup> groups;
    for (const LineItemModel &line : order.lineItems()) {
        const std::optional<QString> key = fulfillmentGroupKey(line);
        auto found =
            std::find_if(groups.begin(), groups.end(),
                         [&key](const OrderFulfillmentGroup &g) { return g.locationKey == key; });
        if (found == groups.end())
            groups.append(OrderFulfillmentGroup{key, {line}});
        else
            found->lines.append(line);
    }
    return groups;
}

OrderFulfillmentAvailability orderFulfillmentAvailability(const OrderModel &order, bool canFulfill)
{
    static const QStringList handedOver = {u"fulfilled"_s, u"shipped"_s, u"delivered"_s,
                                           u"restocked"_s};
    const bool pickup = order.fulfillmentType() == u"pickup"_s;
    OrderFulfillmentAvailability availability;
    availability.canAct =
        canFulfill && order.supportsLocationFulfillment() && !order.isCancelled() &&
        !order.isFulfilled() &&
        !(order.fulfillmentStatus() && handedOver.contains(*order.fulfillmentStatus())) &&
        !order.closedAt() && order.financialStatus() != u"refunded"_s;
    availability.canFulfillHere = availability.canAct && !pickup;
    availability.canMove =
        availability.canAct && order.financialStatus() != u"partially_refunded"_s && !pickup;
    availability.showsServerNotice = canFulfill && !order.supportsLocationFulfillment();
    return availability;
}

QList<LocationModel> eligibleFulfillmentLocations(const OrderModel &order,
                                                  const QList<LocationModel> &locations,
                                                  const std::optional<QString> &currentLocationId)
{
    const bool posOrder = order.isPosOrder() || order.sourceName() == u"pos"_s;
    QList<LocationModel> eligible;
    for (const LocationModel &location : locations) {
        if (!location.isActive() || location.id() == currentLocationId)
            continue;
        if (posOrder || location.fulfillsOnlineOrders())
            eligible.append(location);
    }
    return eligible;
}

QString fulfillmentReassignReason(const LocationModel &location)
{
    return u"Fulfillment reassigned to "_s + location.name();
}

std::optional<QString> fulfillmentEditField(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

FulfillmentTrackingChange fulfillmentTrackingChange(const FulfillmentModel &current,
                                                    const FulfillmentEditResult &edit)
{
    FulfillmentTrackingChange change;
    change.trackingCompany = fulfillmentTrackingMember(current.trackingCompany(), edit.carrier);
    change.trackingNumber = fulfillmentTrackingMember(current.trackingNumber(), edit.number);
    change.trackingUrl = fulfillmentTrackingMember(current.trackingUrl(), edit.url);
    return change;
}

std::optional<QString> customerSearchQuery(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.size() < 2)
        return std::nullopt;
    return trimmed;
}

QString assignCustomerCurrentName(const OrderModel &order)
{
    std::optional<QString> name;
    if (order.customer() && order.customer()->name())
        name = order.customer()->name();
    else
        name = order.customerName();
    const QString trimmed = name.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? u"Walk-in"_s : trimmed;
}

bool orderCountsAsPaid(const OrderModel &order)
{
    return order.isPaid() || order.financialStatus() == u"paid"_s;
}

QString customerAvatarLetter(const CustomerModel &customer)
{
    const QString name = customer.displayName();
    return name.isEmpty() ? u"?"_s : name.left(1).toUpper();
}

QString customerContactLine(const CustomerModel &customer)
{
    QStringList parts;
    for (const std::optional<QString> &part : {customer.email(), customer.phone()}) {
        if (part && !part->isEmpty())
            parts.append(*part);
    }
    return parts.join(u" • "_s);
}

} // namespace kelvra
