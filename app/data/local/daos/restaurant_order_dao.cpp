#include "data/local/daos/restaurant_order_dao.h"

#include "data/local/cache_keys.h"
#include "data/local/database/app_database.h"
#include "data/local/tables/table_writer.h"
#include "data/models/record_format_exception.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/json.h"

#include <QtCore/QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace kelvra {
namespace {

const QString kRestaurantOrdersTable = QStringLiteral("restaurant_orders");
const QString kRestaurantOrderItemsTable = QStringLiteral("restaurant_order_items");

// Lines are loaded for many orders at once, up to this many ids per statement; the id list is
// padded to a power of two so a handful of statement texts serve every list size.
constexpr int kRestaurantOrderIdsPerQuery = 512;

// Open on a table: both spellings of in progress, since older rows hold the wire text.
const QStringList &restaurantOrderOpenStatuses()
{
    static const QStringList statuses{QStringLiteral("pending"),     QStringLiteral("open"),
                                      QStringLiteral("sent"),        QStringLiteral("inProgress"),
                                      QStringLiteral("in_progress"), QStringLiteral("ready"),
                                      QStringLiteral("served")};
    return statuses;
}

QString restaurantOrderMarks(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

SqlArgs restaurantOrderArgs(const QStringList &texts)
{
    SqlArgs args;
    args.reserve(std::size_t(texts.size()));
    for (const QString &text : texts)
        args.emplace_back(text);
    return args;
}

QString restaurantOrderJsonText(const Json &value)
{
    return QString::fromUtf8(json::dump(value));
}

// A stored JSON column; text that is not JSON fails the read, naming the row and column.
Json restaurantOrderJsonColumn(const QString &text, const QString &where)
{
    Json value = json::parse(text);
    if (value.is_discarded())
        throw RecordFormatException(where + QStringLiteral(": not valid JSON"));
    return value;
}

// ---- lines -------------------------------------------------------------------------------

QList<OrderItemModifier> restaurantOrderModifiersFromText(const QString &text, const QString &where)
{
    const Json value = restaurantOrderJsonColumn(text, where);
    if (!value.is_array())
        throw RecordFormatException(where + QStringLiteral(": expected a JSON array"));
    QList<OrderItemModifier> modifiers;
    for (const Json &element : value) {
        try {
            modifiers << OrderItemModifier::fromJson(element);
        } catch (const RecordFormatException &error) {
            throw RecordFormatException(where + QStringLiteral(": ") + error.message());
        }
    }
    return modifiers;
}

RestaurantOrderItemModel restaurantOrderItemFromRow(const RestaurantOrderItem &row)
{
    const QString where = QStringLiteral("Restaurant order line %1 of order %2, modifiers_json")
                              .arg(row.id(), row.orderId());
    std::optional<OrderItemCourseType> course;
    if (row.courseType())
        course = orderItemCourseTypeFromName(*row.courseType()).value_or(OrderItemCourseType::main);
    return RestaurantOrderItemModel(RestaurantOrderItemModel::Fields{
        .id = row.id(),
        .orderId = row.orderId(),
        .menuItemId = row.menuItemId(),
        .menuItemName = row.menuItemName(),
        .quantity = row.quantity(),
        .unitPriceCents = toCents(row.unitPrice()),
        .totalPriceCents = toCents(row.totalPrice()),
        .createdAt = row.createdAt(),
        .modifiers = row.modifiersJson()
                         ? restaurantOrderModifiersFromText(*row.modifiersJson(), where)
                         : QList<OrderItemModifier>(),
        .notes = row.notes(),
        .courseType = course,
        .courseId = row.courseId(),
        .courseName = row.courseName(),
        .courseStatus = row.courseStatus(),
        .prepStationId = row.prepStationId(),
        .requiresKitchen = row.requiresKitchen(),
        .status = orderItemStatusFromName(row.status()).value_or(OrderItemStatus::pending),
        .isFired = row.isFired(),
        .firedAt = row.firedAt(),
        .readyAt = row.readyAt(),
        .seatNumber = row.seatNumber(),
        .updatedAt = row.updatedAt(),
    });
}

// Every column but `is_voided` and `void_reason`, which an overwritten row keeps.
RestaurantOrderItemsCompanion restaurantOrderItemChanges(const RestaurantOrderItemModel &item,
                                                         const QDateTime &now)
{
    std::optional<QString> modifiers;
    if (!item.modifiers().isEmpty()) {
        Json array = Json::array();
        for (const OrderItemModifier &modifier : item.modifiers())
            array.push_back(modifier.toJson());
        modifiers = restaurantOrderJsonText(array);
    }
    std::optional<QString> course;
    if (item.courseType())
        course = memberName(*item.courseType());
    RestaurantOrderItemsCompanion changes;
    changes.id = item.id();
    changes.orderId = item.orderId();
    changes.menuItemId = item.menuItemId();
    changes.menuItemName = item.menuItemName();
    changes.quantity = item.quantity();
    changes.unitPrice = centsToDouble(item.unitPriceCents());
    changes.totalPrice = centsToDouble(item.totalPriceCents());
    changes.modifiersJson = modifiers;
    changes.courseType = course;
    changes.seatNumber = item.seatNumber();
    changes.status = memberName(item.status());
    changes.notes = item.notes();
    changes.prepStationId = item.prepStationId();
    changes.requiresKitchen = item.requiresKitchen();
    changes.isFired = item.isFired();
    changes.firedAt = item.firedAt();
    changes.readyAt = item.readyAt();
    changes.createdAt = item.createdAt();
    changes.updatedAt = item.updatedAt().value_or(now);
    changes.courseId = item.courseId();
    changes.courseName = item.courseName();
    changes.courseStatus = item.courseStatus();
    return changes;
}

// A line saved with its order but carrying no order id is filed under that order.
RestaurantOrderItemModel restaurantOrderItemFiledUnder(const RestaurantOrderItemModel &item,
                                                       const QString &orderId)
{
    if (!item.orderId().isEmpty())
        return item;
    return item.copyWith({.orderId = orderId});
}

QString restaurantOrderItemsJson(const QList<RestaurantOrderItemModel> &items)
{
    Json array = Json::array();
    for (const RestaurantOrderItemModel &item : items)
        array.push_back(item.toJson());
    return restaurantOrderJsonText(array);
}

void deleteRestaurantOrderItems(SqliteConnection &connection, const QString &orderId)
{
    const int deleted = connection.execute(
        QStringLiteral("DELETE FROM \"restaurant_order_items\" WHERE \"order_id\" = ?"), {orderId});
    if (deleted > 0)
        connection.markChanged(kRestaurantOrderItemsTable);
}

// The lines of all `orderIds` by order id, each list in `created_at` order, with one
// statement per kRestaurantOrderIdsPerQuery orders.
QHash<QString, QList<RestaurantOrderItemModel>> restaurantOrderLinesOf(SqliteConnection &connection,
                                                                       const QStringList &orderIds)
{
    QHash<QString, QList<RestaurantOrderItemModel>> lines;
    for (qsizetype begin = 0; begin < orderIds.size(); begin += kRestaurantOrderIdsPerQuery) {
        QStringList chunk = orderIds.mid(begin, kRestaurantOrderIdsPerQuery);
        qsizetype padded = 1;
        while (padded < chunk.size())
            padded *= 2;
        while (chunk.size() < padded)
            chunk << chunk.constLast();
        auto statement = connection.prepare(
            QStringLiteral("SELECT * FROM \"restaurant_order_items\" WHERE \"order_id\" IN (") +
            restaurantOrderMarks(chunk.size()) +
            QStringLiteral(") ORDER BY \"order_id\", \"created_at\""));
        statement.bindAll(restaurantOrderArgs(chunk));
        while (statement.step()) {
            RestaurantOrderItemModel item =
                restaurantOrderItemFromRow(RestaurantOrderItem::fromRow(statement));
            lines[item.orderId()] << std::move(item);
        }
    }
    return lines;
}

// ---- orders ------------------------------------------------------------------------------

RestaurantOrderModel restaurantOrderFromRow(const RestaurantOrder &row,
                                            QList<RestaurantOrderItemModel> items)
{
    const QString where = QStringLiteral("Restaurant order %1, ").arg(row.id());

    QStringList guestNames;
    if (row.guestNamesJson()) {
        const QString column = where + QStringLiteral("guest_names_json");
        guestNames = field::StrictTextList::read(
            restaurantOrderJsonColumn(*row.guestNamesJson(), column), column);
    }

    Json pricing = Json::object();
    const QString pricingColumn = where + QStringLiteral("pricing_display_json");
    if (row.pricingDisplayJson()) {
        pricing = restaurantOrderJsonColumn(*row.pricingDisplayJson(), pricingColumn);
        if (!pricing.is_object())
            throw RecordFormatException(pricingColumn + QStringLiteral(": expected an object"));
    }

    std::optional<Json> deliveryAddress;
    if (row.deliveryAddressJson()) {
        const QString column = where + QStringLiteral("delivery_address_json");
        deliveryAddress = restaurantOrderJsonColumn(*row.deliveryAddressJson(), column);
        if (!deliveryAddress->is_object())
            throw RecordFormatException(column + QStringLiteral(": expected an object"));
    }

    const Json &taxInclusive = json::member(pricing, "tax_inclusive");
    return RestaurantOrderModel(RestaurantOrderModel::Fields{
        .id = row.id(),
        .storeId = row.storeId(),
        .orderNumber = row.orderNumber().value_or(row.id().left(8).toUpper()),
        .serverId = row.serverStaffId().value_or(QString()),
        .serverName = row.serverName().value_or(QString()),
        .createdAt = row.createdAt(),
        .orderType =
            restaurantOrderTypeFromName(row.orderType()).value_or(RestaurantOrderType::dineIn),
        .status =
            restaurantOrderStatusFromName(row.status()).value_or(RestaurantOrderStatus::pending),
        .tableId = row.tableId(),
        .tableName = row.tableDisplayName(),
        .floorPlanId = row.floorPlanId(),
        .guestCount = row.guestCount().value_or(1),
        .guestNames = guestNames,
        .customerId = row.customerId(),
        .customerName = row.customerName(),
        .customerPhone = row.customerPhone(),
        .customerEmail = row.customerEmail(),
        .items = std::move(items),
        .currency = field::OptionalText::read(json::member(pricing, "currency"),
                                              pricingColumn + QStringLiteral(".currency")),
        .subtotalCents = toCents(row.subtotal()),
        .taxCents = toCents(row.tax()),
        .taxLabel = field::TextOr<"Tax">::read(json::member(pricing, "tax_label"),
                                               pricingColumn + QStringLiteral(".tax_label")),
        .taxInclusive = taxInclusive.is_boolean() && taxInclusive.get<bool>(),
        .serviceFeeCents = toCents(row.serviceCharge()),
        .discountAmountCents = toCents(row.discountAmount()),
        .tipAmountCents = toCents(row.tipAmount()),
        .autoGratuityAmountCents =
            field::UnsignedAmount::read(json::member(pricing, "auto_gratuity_amount"),
                                        pricingColumn + QStringLiteral(".auto_gratuity_amount")),
        .deliveryFeeCents = toCents(row.deliveryFee()),
        .totalCents = toCents(row.total()),
        .amountPaidCents = toCents(row.paidAmount()),
        // Never kept: what is still owed follows the stored total and payments.
        .amountDueCents = std::max<std::int64_t>(
            0, subtractCents(toCents(row.total()), toCents(row.paidAmount()))),
        .notes = row.notes(),
        .guestName = row.guestName(),
        .guestPhone = row.guestPhone(),
        .guestEmail = row.guestEmail(),
        .scheduledAt = row.scheduledAt(),
        .deliveryAddress = deliveryAddress,
        .deliveryInstructions = row.deliveryInstructions(),
        .updatedAt = row.updatedAt(),
    });
}

// Every column the order record fills; `server_id`, `discount_reason`, `payments_json`,
// `kitchen_notes`, `sent_at` and `completed_at` are never written, and `synced_at` only when
// a server copy is saved.
RestaurantOrdersCompanion restaurantOrderChanges(const RestaurantOrderModel &order,
                                                 const QList<RestaurantOrderItemModel> &items,
                                                 bool needsSync, const QDateTime &now)
{
    Json pricing = Json::object();
    pricing["tax_label"] = order.taxLabel().toStdString();
    pricing["currency"] = json::fromOptionalQString(order.currency());
    pricing["tax_inclusive"] = order.taxInclusive();
    pricing["auto_gratuity_amount"] = centsToDouble(order.autoGratuityAmountCents());

    std::optional<QString> guestNames;
    if (!order.guestNames().isEmpty())
        guestNames = restaurantOrderJsonText(field::StrictTextList::write(order.guestNames()));
    std::optional<QString> deliveryAddress;
    if (order.deliveryAddress())
        deliveryAddress = restaurantOrderJsonText(*order.deliveryAddress());

    RestaurantOrdersCompanion changes;
    changes.id = order.id();
    changes.storeId = order.storeId();
    changes.orderNumber = std::optional<QString>(order.orderNumber());
    changes.floorPlanId = order.floorPlanId();
    changes.tableId = order.tableId();
    changes.tableDisplayName = order.tableName();
    changes.orderType = memberName(order.orderType());
    changes.status = memberName(order.status());
    changes.guestCount = std::optional<std::int64_t>(order.guestCount());
    changes.guestNamesJson = guestNames;
    changes.serverStaffId = std::optional<QString>(order.serverId());
    changes.serverName = std::optional<QString>(order.serverName());
    changes.customerId = order.customerId();
    changes.customerName = order.customerName();
    changes.customerPhone = order.customerPhone();
    changes.customerEmail = order.customerEmail();
    changes.guestName = order.guestName();
    changes.guestPhone = order.guestPhone();
    changes.guestEmail = order.guestEmail();
    changes.scheduledAt = order.scheduledAt();
    changes.deliveryAddressJson = deliveryAddress;
    changes.deliveryInstructions = order.deliveryInstructions();
    changes.deliveryFee = centsToDouble(order.deliveryFeeCents());
    changes.itemsJson = restaurantOrderItemsJson(items);
    changes.subtotal = centsToDouble(order.subtotalCents());
    changes.tax = centsToDouble(order.taxCents());
    changes.serviceCharge = centsToDouble(order.serviceFeeCents());
    changes.pricingDisplayJson = std::optional<QString>(restaurantOrderJsonText(pricing));
    changes.tipAmount = centsToDouble(order.tipAmountCents());
    changes.discountAmount = centsToDouble(order.discountAmountCents());
    changes.total = centsToDouble(order.totalCents());
    changes.paidAmount = centsToDouble(order.amountPaidCents());
    changes.notes = order.notes();
    changes.needsSync = needsSync;
    changes.createdAt = order.createdAt();
    changes.updatedAt = order.updatedAt().value_or(now);
    if (!needsSync)
        changes.syncedAt = std::optional<QDateTime>(now);
    return changes;
}

RestaurantOrderDao::OrderList restaurantOrdersWhere(SqliteConnection &connection,
                                                    const QString &whereAndOrder,
                                                    const SqlArgs &args)
{
    std::vector<RestaurantOrder> rows;
    QStringList ids;
    {
        auto statement = connection.prepare(QStringLiteral("SELECT * FROM \"restaurant_orders\"") +
                                            whereAndOrder);
        statement.bindAll(args);
        while (statement.step()) {
            rows.push_back(RestaurantOrder::fromRow(statement));
            ids << rows.back().id();
        }
    }
    QHash<QString, QList<RestaurantOrderItemModel>> lines = restaurantOrderLinesOf(connection, ids);
    RestaurantOrderDao::OrderList orders;
    orders.reserve(qsizetype(rows.size()));
    for (const RestaurantOrder &row : rows)
        orders << restaurantOrderFromRow(row, lines.take(row.id()));
    return orders;
}

std::optional<RestaurantOrderModel> restaurantOrderFirst(RestaurantOrderDao::OrderList orders)
{
    if (orders.isEmpty())
        return std::nullopt;
    return std::move(orders.first());
}

} // namespace

RestaurantOrderDao::RestaurantOrderDao(AppDatabase &database)
    : m_database(database)
{}

const TableInfo &RestaurantOrderDao::restaurantOrders() const
{
    return m_database.restaurantOrders();
}

const TableInfo &RestaurantOrderDao::restaurantOrderItems() const
{
    return m_database.restaurantOrderItems();
}

QCoro::Task<std::optional<RestaurantOrderModel>> RestaurantOrderDao::getOrder(QString orderId)
{
    return m_database.run(
        [orderId = std::move(orderId)](SqliteConnection &c) { return getOrder(c, orderId); });
}

QCoro::Task<std::optional<RestaurantOrderModel>>
RestaurantOrderDao::getActiveOrderForTable(QString tableId)
{
    return m_database.run([tableId = std::move(tableId)](SqliteConnection &c) {
        return getActiveOrderForTable(c, tableId);
    });
}

QCoro::Task<RestaurantOrderDao::OrderList> RestaurantOrderDao::getPendingSyncOrders()
{
    return m_database.run([](SqliteConnection &c) { return getPendingSyncOrders(c); });
}

WatchSubscription
RestaurantOrderDao::watchPendingSyncOrders(std::function<void(const OrderList &)> onValue,
                                           std::function<void(std::exception_ptr)> onError)
{
    return m_database.watch<OrderList>(
        {kRestaurantOrdersTable}, [](SqliteConnection &c) { return getPendingSyncOrders(c); },
        std::move(onValue), std::move(onError));
}

WatchSubscription
RestaurantOrderDao::watchOrdersByStatus(QString storeId, QStringList statuses,
                                        std::function<void(const OrderList &)> onValue,
                                        std::function<void(std::exception_ptr)> onError)
{
    return m_database.watch<OrderList>(
        {kRestaurantOrdersTable},
        [storeId = std::move(storeId), statuses = std::move(statuses)](SqliteConnection &c) {
            return getOrdersByStatus(c, storeId, statuses);
        },
        std::move(onValue), std::move(onError));
}

QCoro::Task<> RestaurantOrderDao::saveOrder(RestaurantOrderModel order, bool needsSync)
{
    const QDateTime now = m_database.clock().now();
    // The order is let go on the database's thread: a banquet's lines are not freed on the
    // caller's.
    return m_database.run([order = std::move(order), needsSync, now](SqliteConnection &c) mutable {
        const RestaurantOrderModel held = std::exchange(order, RestaurantOrderModel());
        saveOrder(c, held, needsSync, now);
    });
}

QCoro::Task<> RestaurantOrderDao::updateOrderLocal(QString orderId,
                                                   RestaurantOrderLocalUpdate update)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run([orderId = std::move(orderId), update = std::move(update), now](
                              SqliteConnection &c) { updateOrderLocal(c, orderId, update, now); });
}

QCoro::Task<> RestaurantOrderDao::deleteOrder(QString orderId)
{
    return m_database.run(
        [orderId = std::move(orderId)](SqliteConnection &c) { deleteOrder(c, orderId); });
}

QCoro::Task<> RestaurantOrderDao::saveOrderItem(RestaurantOrderItemModel item)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run(
        [item = std::move(item), now](SqliteConnection &c) { saveOrderItem(c, item, now); });
}

QCoro::Task<QList<RestaurantOrderItemModel>> RestaurantOrderDao::getOrderItems(QString orderId)
{
    return m_database.run(
        [orderId = std::move(orderId)](SqliteConnection &c) { return getOrderItems(c, orderId); });
}

std::optional<RestaurantOrderModel> RestaurantOrderDao::getOrder(SqliteConnection &connection,
                                                                 const QString &orderId)
{
    return restaurantOrderFirst(
        restaurantOrdersWhere(connection, QStringLiteral(" WHERE \"id\" = ?"), {orderId}));
}

std::optional<RestaurantOrderModel>
RestaurantOrderDao::getActiveOrderForTable(SqliteConnection &connection, const QString &tableId)
{
    const QStringList &open = restaurantOrderOpenStatuses();
    SqlArgs args{tableId};
    const SqlArgs statusArgs = restaurantOrderArgs(open);
    args.insert(args.end(), statusArgs.begin(), statusArgs.end());
    return restaurantOrderFirst(restaurantOrdersWhere(
        connection,
        QStringLiteral(" WHERE \"table_id\" = ? AND \"status\" IN (") +
            restaurantOrderMarks(open.size()) +
            QStringLiteral(") ORDER BY \"created_at\" DESC, \"rowid\" DESC LIMIT 1"),
        args));
}

RestaurantOrderDao::OrderList RestaurantOrderDao::getPendingSyncOrders(SqliteConnection &connection)
{
    return restaurantOrdersWhere(
        connection,
        QStringLiteral(" WHERE \"needs_sync\" = 1 ORDER BY \"created_at\" ASC, \"rowid\" ASC"), {});
}

RestaurantOrderDao::OrderList RestaurantOrderDao::getOrdersByStatus(SqliteConnection &connection,
                                                                    const QString &storeId,
                                                                    const QStringList &statuses)
{
    if (statuses.isEmpty())
        return {};
    SqlArgs args{storeId};
    const SqlArgs statusArgs = restaurantOrderArgs(statuses);
    args.insert(args.end(), statusArgs.begin(), statusArgs.end());
    return restaurantOrdersWhere(
        connection,
        QStringLiteral(" WHERE \"store_id\" = ? AND \"status\" IN (") +
            restaurantOrderMarks(statuses.size()) +
            QStringLiteral(") ORDER BY \"created_at\" DESC, \"rowid\" DESC"),
        args);
}

void RestaurantOrderDao::saveOrder(SqliteConnection &connection, const RestaurantOrderModel &order,
                                   bool needsSync, const QDateTime &now)
{
    QList<RestaurantOrderItemModel> items;
    items.reserve(order.items().size());
    for (const RestaurantOrderItemModel &item : order.items())
        items << restaurantOrderItemFiledUnder(item, order.id());
    connection.transaction([&](SqliteConnection &c) {
        TableWriter::upsert(c, restaurantOrderChanges(order, items, needsSync, now));
        // A server copy is the whole order; a local save may only know some of the lines.
        if (!needsSync)
            deleteRestaurantOrderItems(c, order.id());
        for (const RestaurantOrderItemModel &item : items)
            saveOrderItem(c, item, now);
    });
}

void RestaurantOrderDao::updateOrderLocal(SqliteConnection &connection, const QString &orderId,
                                          const RestaurantOrderLocalUpdate &update,
                                          const QDateTime &now)
{
    std::optional<QList<RestaurantOrderItemModel>> items;
    if (update.items) {
        items.emplace();
        for (const RestaurantOrderItemModel &item : *update.items)
            *items << restaurantOrderItemFiledUnder(item, orderId);
    }
    RestaurantOrdersCompanion changes;
    if (update.status)
        changes.status = *update.status;
    if (update.subtotal)
        changes.subtotal = update.subtotal->toReal();
    if (update.taxAmount)
        changes.tax = update.taxAmount->toReal();
    if (update.serviceCharge)
        changes.serviceCharge = update.serviceCharge->toReal();
    if (update.total)
        changes.total = update.total->toReal();
    if (items)
        changes.itemsJson = restaurantOrderItemsJson(*items);
    changes.needsSync = true;
    changes.updatedAt = now;
    // One transaction: a failure while the lines are re-saved keeps the old lines and row.
    connection.transaction([&](SqliteConnection &c) {
        TableWriter::update(c, changes, QStringLiteral("\"id\" = ?"), {orderId});
        if (!items)
            return;
        deleteRestaurantOrderItems(c, orderId);
        for (const RestaurantOrderItemModel &item : *items)
            saveOrderItem(c, item, now);
    });
}

void RestaurantOrderDao::deleteOrder(SqliteConnection &connection, const QString &orderId)
{
    connection.transaction([&](SqliteConnection &c) {
        deleteRestaurantOrderItems(c, orderId);
        const int deleted = c.execute(
            QStringLiteral("DELETE FROM \"restaurant_orders\" WHERE \"id\" = ?"), {orderId});
        if (deleted > 0)
            c.markChanged(kRestaurantOrdersTable);
    });
}

void RestaurantOrderDao::saveOrderItem(SqliteConnection &connection,
                                       const RestaurantOrderItemModel &item, const QDateTime &now)
{
    TableWriter::upsert(connection, restaurantOrderItemChanges(item, now));
}

QList<RestaurantOrderItemModel> RestaurantOrderDao::getOrderItems(SqliteConnection &connection,
                                                                  const QString &orderId)
{
    return restaurantOrderLinesOf(connection, {orderId}).value(orderId);
}

int RestaurantOrderDao::removeOrphanDrafts(SqliteConnection &connection)
{
    // A record that is not JSON is left for the journal's own reader to report.
    const int removed = connection.execute(
        QStringLiteral("DELETE FROM \"cache_entries\" WHERE substr(\"key\", 1, ?1) = ?2 AND "
                       "json_valid(\"data\") AND json_extract(\"data\", '$.status') = 'draft' "
                       "AND NOT EXISTS (SELECT 1 FROM \"restaurant_orders\" WHERE \"id\" = "
                       "json_extract(\"cache_entries\".\"data\", '$.order_id'))"),
        {std::int64_t(cache_keys::restaurantOfflineSalePrefix.size()),
         cache_keys::restaurantOfflineSalePrefix});
    if (removed > 0)
        connection.markChanged(QStringLiteral("cache_entries"));
    return removed;
}

} // namespace kelvra
