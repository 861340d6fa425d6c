#include "features/restaurant/orders/state/active_orders_model.h"

#include "foundation/utils/format/formatting.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

const QList<ActiveOrderTypeFilter> &allActiveOrderTypeFilters()
{
    static const QList<ActiveOrderTypeFilter> filters{
        ActiveOrderTypeFilter::all,     ActiveOrderTypeFilter::dineIn,
        ActiveOrderTypeFilter::takeout, ActiveOrderTypeFilter::delivery,
        ActiveOrderTypeFilter::bar,     ActiveOrderTypeFilter::quickService};
    return filters;
}

QString activeOrderFilterLabel(ActiveOrderTypeFilter filter)
{
    switch (filter) {
    case ActiveOrderTypeFilter::all:
        return u"All"_s;
    case ActiveOrderTypeFilter::dineIn:
        return u"Dine-in"_s;
    case ActiveOrderTypeFilter::takeout:
        return u"Takeout"_s;
    case ActiveOrderTypeFilter::delivery:
        return u"Delivery"_s;
    case ActiveOrderTypeFilter::bar:
        return u"Bar"_s;
    case ActiveOrderTypeFilter::quickService:
        return u"Quick service"_s;
    }
    return {};
}

bool activeOrderPassesFilter(const RestaurantOrderModel &order, ActiveOrderTypeFilter filter)
{
    switch (filter) {
    case ActiveOrderTypeFilter::all:
        return true;
    case ActiveOrderTypeFilter::dineIn:
        return order.orderType() == RestaurantOrderType::dineIn;
    case ActiveOrderTypeFilter::takeout:
        return order.orderType() == RestaurantOrderType::takeout;
    case ActiveOrderTypeFilter::delivery:
        return order.orderType() == RestaurantOrderType::delivery;
    case ActiveOrderTypeFilter::bar:
        return order.orderType() == RestaurantOrderType::bar;
    case ActiveOrderTypeFilter::quickService:
        return order.orderType() == RestaurantOrderType::quickService;
    }
    return false;
}

bool activeOrderMatchesSearch(const RestaurantOrderModel &order, const QString &search)
{
    if (search.isEmpty())
        return true;
    const QString needle = search.toLower();
    const auto has = [&needle](const QString &text) { return text.toLower().contains(needle); };
    return has(order.orderNumber()) || has(order.tableName().value_or(QString())) ||
           has(order.guestName().value_or(QString())) ||
           has(order.guestPhone().value_or(QString())) || has(order.serverName());
}

QList<RestaurantOrderModel> activeOrdersShown(const QList<RestaurantOrderModel> &orders,
                                              ActiveOrderTypeFilter filter, const QString &search)
{
    QList<RestaurantOrderModel> shown;
    shown.reserve(orders.size());
    for (const RestaurantOrderModel &order : orders) {
        if (activeOrderPassesFilter(order, filter) && activeOrderMatchesSearch(order, search))
            shown.append(order);
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const RestaurantOrderModel &a, const RestaurantOrderModel &b) {
                         return a.createdAt() > b.createdAt();
                     });
    return shown;
}

QString activeOrderTypeLabel(RestaurantOrderType type)
{
    switch (type) {
    case RestaurantOrderType::dineIn:
        return u"Dine-in"_s;
    case RestaurantOrderType::takeout:
        return u"Takeout"_s;
    case RestaurantOrderType::delivery:
        return u"Delivery"_s;
    case RestaurantOrderType::pickup:
        return u"Pickup"_s;
    case RestaurantOrderType::driveThru:
        return u"Drive-thru"_s;
    case RestaurantOrderType::catering:
        return u"Catering"_s;
    case RestaurantOrderType::bar:
        return u"Bar"_s;
    case RestaurantOrderType::quickService:
        return u"Quick service"_s;
    }
    return {};
}

QString activeOrderStatusLabel(RestaurantOrderStatus status)
{
    switch (status) {
    case RestaurantOrderStatus::pending:
        return u"Pending"_s;
    case RestaurantOrderStatus::open:
        return u"Open"_s;
    case RestaurantOrderStatus::sent:
        return u"Sent"_s;
    case RestaurantOrderStatus::inProgress:
        return u"In progress"_s;
    case RestaurantOrderStatus::ready:
        return u"Ready"_s;
    case RestaurantOrderStatus::served:
        return u"Served"_s;
    default:
        // Finished orders never reach this list; their stored name still reads.
        return memberName(status);
    }
}

std::optional<std::uint32_t> activeOrderStatusRgb(RestaurantOrderStatus status)
{
    switch (status) {
    case RestaurantOrderStatus::pending:
        return 0xFF9E9E9Eu;
    case RestaurantOrderStatus::sent:
        return 0xFF2196F3u;
    case RestaurantOrderStatus::inProgress:
        return 0xFFFF9800u;
    case RestaurantOrderStatus::ready:
        return 0xFF009688u;
    case RestaurantOrderStatus::served:
        return 0xFF4CAF50u;
    default:
        return std::nullopt;
    }
}

ActiveOrderRow activeOrderRow(const RestaurantOrderModel &order, const QDateTime &now)
{
    ActiveOrderRow row;
    row.orderId = order.id();
    row.number = u"#"_s + order.orderNumber();
    row.typeLabel = activeOrderTypeLabel(order.orderType());
    row.status = order.status();
    row.statusLabel = activeOrderStatusLabel(order.status());
    row.overdue = order.createdAt().secsTo(now) > kActiveOrderOverdueSecs;
    row.unsent = order.unsentItems().size();

    QStringList parts;
    if (order.tableName()) {
        if (!order.tableName()->isEmpty())
            parts << u"Table "_s + *order.tableName();
    } else if (order.guestName() && !order.guestName()->isEmpty()) {
        parts << *order.guestName();
    }
    parts << QString::number(order.guestCount()) +
                 (order.guestCount() == 1 ? u" guest"_s : u" guests"_s);
    // On this machine's clock face, whatever zone the record was written in.
    if (order.scheduledAt())
        parts << u"Scheduled "_s + formatTime(order.scheduledAt()->toLocalTime().time());
    if (!order.serverName().isEmpty())
        parts << order.serverName();
    // An order stamped a little ahead of this device's clock is new, not negative.
    parts << order.durationFormatted(std::max(now, order.createdAt()));
    row.details = parts.join(u" · "_s);

    row.total = order.total().amountText();
    const std::int64_t items = order.itemCount();
    row.itemsText = QString::number(items) + (items == 1 ? u" item"_s : u" items"_s);
    return row;
}

RestaurantOrderEntryArgs activeOrderEntryArgs(const RestaurantOrderModel &order,
                                              const QList<TableModel> &floorTables)
{
    const QString tableId = order.tableId().value_or(QString());
    if (tableId.isEmpty()) {
        RestaurantOrderEntryArgs args = RestaurantOrderEntryArgs::forOrderWithoutTable(
            order.id(), activeOrderTypeLabel(order.orderType()) + u' ' + order.orderNumber(),
            order.orderType());
        return args;
    }
    for (const TableModel &table : floorTables) {
        if (table.id() == tableId)
            return {table, order.id(), order.orderType()};
    }
    TableModel::Fields fields;
    fields.id = tableId;
    fields.name = order.tableName().value_or(u"Table"_s);
    fields.floorPlanId = order.floorPlanId().value_or(QString());
    fields.seats = order.guestCount();
    fields.status = TableStatus::occupied;
    fields.currentOrderId = order.id();
    return {TableModel(std::move(fields)), order.id(), order.orderType()};
}

QString activeOrderEntryTableId(const RestaurantOrderEntryArgs &args)
{
    return args.table.id();
}

ActiveOrdersEmptyTexts activeOrdersEmptyTexts(bool anyOrders)
{
    if (anyOrders)
        return {u"No orders match your filters"_s, u"Try clearing the filter or search term."_s,
                true};
    return {u"No active orders"_s, u"Start a new order from the Floor tab."_s, false};
}

} // namespace kelvra
