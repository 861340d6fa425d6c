#include "features/restaurant/orders/state/order_entry_lines.h"

#include "features/restaurant/orders/state/order_payment_form.h"
#include "foundation/utils/format/formatting.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra {

bool isUnsentOrderLine(const RestaurantOrderItemModel &line)
{
    return isWaitingOrderLine(line) && line.courseStatus() != u"held"_s;
}

bool isHeldOrderLine(const RestaurantOrderItemModel &line)
{
    return isWaitingOrderLine(line) && line.courseStatus() == u"held"_s;
}

bool isWaitingOrderLine(const RestaurantOrderItemModel &line)
{
    return !line.isFired() && line.status() == OrderItemStatus::pending;
}

QString orderEntrySectionTitle(OrderEntrySection section)
{
    switch (section) {
    case OrderEntrySection::newItems:
        return u"New Items"_s;
    case OrderEntrySection::held:
        return u"Held"_s;
    case OrderEntrySection::sent:
        return u"Sent to Kitchen"_s;
    case OrderEntrySection::voided:
        break;
    }
    return u"Voided"_s;
}

OrderEntrySection orderEntrySection(const RestaurantOrderItemModel &line)
{
    if (line.status() == OrderItemStatus::voided || line.status() == OrderItemStatus::cancelled)
        return OrderEntrySection::voided;
    if (isWaitingOrderLine(line))
        return line.courseStatus() == u"held"_s ? OrderEntrySection::held
                                                : OrderEntrySection::newItems;
    return OrderEntrySection::sent;
}

namespace {

QString orderEntryCourseKey(const RestaurantOrderItemModel &line)
{
    if (line.courseId())
        return *line.courseId();
    if (line.courseType())
        return memberName(*line.courseType());
    return {};
}

std::optional<QString> orderEntryCourseName(const RestaurantOrderItemModel &line)
{
    if (line.courseName())
        return line.courseName();
    if (line.courseType())
        return memberName(*line.courseType());
    return std::nullopt;
}

} // namespace

QList<OrderEntryLineGroup> orderEntryLineGroups(const RestaurantOrderModel &order, bool isSaving)
{
    struct Building {
        OrderEntrySection section;
        QString courseKey;
        OrderEntryLineGroup group;
    };
    std::vector<Building> building;
    for (const RestaurantOrderItemModel &line : order.items()) {
        const OrderEntrySection section = orderEntrySection(line);
        const QString key = orderEntryCourseKey(line);
        auto found = std::find_if(building.begin(), building.end(), [&](const Building &b) {
            return b.section == section && b.courseKey == key;
        });
        if (found == building.end()) {
            building.push_back({section, key, {}});
            found = std::prev(building.end());
            found->group.section = section;
        }
        found->group.lines.append(line);
        found->group.itemCount += line.quantity();
    }
    std::stable_sort(building.begin(), building.end(), [](const Building &a, const Building &b) {
        return int(a.section) < int(b.section);
    });
    const bool actionable = !isSaving && order.canModify();
    QList<OrderEntryLineGroup> groups;
    groups.reserve(qsizetype(building.size()));
    for (Building &b : building) {
        OrderEntryLineGroup &group = b.group;
        const RestaurantOrderItemModel &first = group.lines.first();
        group.title = orderEntrySectionTitle(group.section);
        if (const std::optional<QString> course = orderEntryCourseName(first))
            group.title += u" - "_s + *course;
        group.courseId = first.courseId();
        if (actionable && group.courseId) {
            group.canHold =
                std::any_of(group.lines.cbegin(), group.lines.cend(), isUnsentOrderLine);
            group.canFire =
                std::any_of(group.lines.cbegin(), group.lines.cend(), isWaitingOrderLine);
        }
        groups.append(std::move(group));
    }
    return groups;
}

QString orderEntryMoney(const Money &amount, const QString &currency)
{
    return formatMoneyCents(amount.cents(), currency);
}

QString orderEntryCurrency(const std::optional<RestaurantOrderModel> &order,
                           const std::optional<QString> &storeCurrency)
{
    if (order && order->currency() && !order->currency()->isEmpty())
        return *order->currency();
    if (storeCurrency && !storeCurrency->isEmpty())
        return *storeCurrency;
    return QString::fromLatin1(kDefaultCurrency);
}

OrderEntryFooter orderEntryFooter(const RestaurantOrderModel &order, const QString &currency,
                                  bool isSaving)
{
    OrderEntryFooter footer;
    const auto money = [&currency](const Money &amount) {
        return orderEntryMoney(amount, currency);
    };
    footer.rows.append({u"Subtotal"_s, money(order.subtotal())});
    footer.rows.append(
        {order.taxLabel() + (order.taxInclusive() ? u" (item tax included)"_s : QString()),
         money(order.tax())});
    if (!order.discountAmount().isZero())
        footer.rows.append({u"Discount"_s, u"-"_s + money(order.discountAmount())});
    if (!order.serviceFee().isZero())
        footer.rows.append({u"Service charge"_s, money(order.serviceFee())});
    if (!order.autoGratuityAmount().isZero())
        footer.rows.append({u"Auto gratuity"_s, money(order.autoGratuityAmount())});
    if (!order.tipAmount().isZero())
        footer.rows.append({u"Tip"_s, money(order.tipAmount())});
    if (order.deliveryFeeCents() > 0)
        footer.rows.append({u"Delivery fee"_s, money(order.deliveryFee())});
    footer.total = money(order.total());
    if (order.amountPaidCents() > 0) {
        // The balance as the payment sheet reads it.
        footer.paymentRows.append({u"Paid"_s, money(order.amountPaid())});
        footer.paymentRows.append(
            {u"Balance due"_s,
             money(Money::fromCents(orderPaymentAmountDue(order), order.moneyCurrency()))});
    }

    bool held = false;
    bool waiting = false;
    for (const RestaurantOrderItemModel &line : order.items()) {
        if (isUnsentOrderLine(line))
            footer.unsentCount += line.quantity();
        held = held || isHeldOrderLine(line);
        waiting = waiting || isWaitingOrderLine(line);
    }
    const bool canModify = order.canModify();
    const bool canSend = canModify && footer.unsentCount > 0;
    if (isSaving)
        footer.sendLabel = u"Saving..."_s;
    else if (canSend)
        footer.sendLabel = u"Send "_s + QString::number(footer.unsentCount) + u" New Item"_s +
                           (footer.unsentCount == 1 ? QString() : u"s"_s);
    else if (held)
        footer.sendLabel = u"Courses Held"_s;
    else if (canModify)
        footer.sendLabel = u"All Items Sent"_s;
    else
        footer.sendLabel = u"Check Closed"_s;
    footer.sendEnabled = canSend && !isSaving;
    footer.printEnabled = !isSaving;
    footer.payEnabled = !isSaving && canModify && !waiting;
    return footer;
}

QString orderEntryTitle(RestaurantOrderType type, const TableModel &table, bool usesTable)
{
    if (usesTable)
        return table.name();
    switch (type) {
    case RestaurantOrderType::dineIn:
        return u"For here"_s;
    case RestaurantOrderType::takeout:
    case RestaurantOrderType::quickService:
        return u"Takeout"_s;
    case RestaurantOrderType::delivery:
        return u"Delivery"_s;
    case RestaurantOrderType::pickup:
        return u"Pickup"_s;
    case RestaurantOrderType::driveThru:
        return u"Drive-through"_s;
    case RestaurantOrderType::catering:
        return u"Catering"_s;
    case RestaurantOrderType::bar:
        break;
    }
    return u"Dine-in"_s;
}

QString orderEntrySubtitle(const RestaurantOrderModel &order)
{
    return u"Party of "_s + QString::number(order.guestCount()) + u"  \u00B7  #"_s +
           order.orderNumber();
}

OrderStatusBadge orderStatusBadge(RestaurantOrderStatus status)
{
    switch (status) {
    case RestaurantOrderStatus::pending:
    case RestaurantOrderStatus::open:
        return {u"DRAFT"_s, OrderStatusBadgeTone::neutral};
    case RestaurantOrderStatus::sent:
        return {u"SENT"_s, OrderStatusBadgeTone::sent};
    case RestaurantOrderStatus::inProgress:
        return {u"IN KITCHEN"_s, OrderStatusBadgeTone::inKitchen};
    case RestaurantOrderStatus::ready:
        return {u"READY"_s, OrderStatusBadgeTone::ready};
    case RestaurantOrderStatus::served:
        return {u"SERVED"_s, OrderStatusBadgeTone::ready};
    case RestaurantOrderStatus::completed:
    case RestaurantOrderStatus::paid:
    case RestaurantOrderStatus::closed:
        return {u"CLOSED"_s, OrderStatusBadgeTone::neutral};
    case RestaurantOrderStatus::cancelled:
    case RestaurantOrderStatus::voided:
    case RestaurantOrderStatus::refunded:
        break;
    }
    return {u"VOID"_s, OrderStatusBadgeTone::voided};
}

std::int64_t orderEntryItemCount(const std::optional<RestaurantOrderModel> &order,
                                 const QList<RestaurantOrderItemModel> &draftLines)
{
    std::int64_t count = 0;
    if (order) {
        for (const RestaurantOrderItemModel &line : order->items())
            count = addCents(count, line.quantity());
    }
    for (const RestaurantOrderItemModel &line : draftLines)
        count = addCents(count, line.quantity());
    return count;
}

QString orderEntryViewOrderLabel(std::int64_t count)
{
    return u"View order \u00B7 "_s + QString::number(count) + u" item"_s +
           (count == 1 ? QString() : u"s"_s);
}

} // namespace kelvra
