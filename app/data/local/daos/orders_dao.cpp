#include "data/local/daos/orders_dao.h"

#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/sync_queue_constants.h"
#include "data/local/tables/table_writer.h"
#include "foundation/utils/clock.h"

namespace kelvra {

OrdersDao::OrdersDao(AppDatabase &database)
    : m_database(database)
{}

const TableInfo &OrdersDao::orders() const
{
    return m_database.orders();
}

const TableInfo &OrdersDao::orderItems() const
{
    return m_database.orderItems();
}

QCoro::Task<std::int64_t> OrdersDao::insertOrder(OrdersCompanion order)
{
    return m_database.run(
        [order = std::move(order)](SqliteConnection &c) { return insertOrder(c, order); });
}

QCoro::Task<bool> OrdersDao::updateOrder(QString localId, OrdersCompanion changes)
{
    return m_database.run([localId = std::move(localId), changes = std::move(changes)](
                              SqliteConnection &c) { return updateOrder(c, localId, changes); });
}

QCoro::Task<bool> OrdersDao::updateSyncStatus(QString localId, std::optional<std::int64_t> serverId)
{
    const QDateTime now = m_database.clock().now();
    return m_database.run([localId = std::move(localId), serverId, now](SqliteConnection &c) {
        return updateSyncStatus(c, localId, serverId, now);
    });
}

QCoro::Task<std::int64_t> OrdersDao::recordOfflineSale(OrdersCompanion order,
                                                       std::vector<OrderItemsCompanion> lines,
                                                       QString payload)
{
    return m_database.run([order = std::move(order), lines = std::move(lines),
                           payload = std::move(payload)](SqliteConnection &c) {
        return recordOfflineSale(c, order, lines, payload);
    });
}

std::int64_t OrdersDao::insertOrder(SqliteConnection &connection, const OrdersCompanion &order)
{
    return TableWriter::insert(connection, order);
}

std::int64_t OrdersDao::insertOrderItem(SqliteConnection &connection,
                                        const OrderItemsCompanion &line)
{
    return TableWriter::insert(connection, line);
}

bool OrdersDao::updateOrder(SqliteConnection &connection, const QString &localId,
                            const OrdersCompanion &changes)
{
    return TableWriter::update(connection, changes, QStringLiteral("\"local_id\" = ?"), {localId}) >
           0;
}

bool OrdersDao::updateSyncStatus(SqliteConnection &connection, const QString &localId,
                                 std::optional<std::int64_t> serverId, const QDateTime &now)
{
    OrdersCompanion changes;
    if (serverId)
        changes.serverId = serverId;
    changes.localUpdatedAt = now;
    changes.syncStatus = QStringLiteral("synced");
    return updateOrder(connection, localId, changes);
}

std::int64_t OrdersDao::recordOfflineSale(SqliteConnection &connection,
                                          const OrdersCompanion &order,
                                          const std::vector<OrderItemsCompanion> &lines,
                                          const QString &payload)
{
    return connection.transaction([&](SqliteConnection &c) {
        insertOrder(c, order);
        for (const OrderItemsCompanion &line : lines)
            insertOrderItem(c, line);
        // The outbox names the order by the key its row was written with.
        const QString localId = order.localId.present() ? order.localId.value() : QString();
        return SyncQueueDao::enqueue(c, sync_queue::entityOrder, localId,
                                     sync_queue::operationCreate, payload,
                                     sync_queue::priorityOrder);
    });
}

std::optional<QString> OrdersDao::orderNumberOf(SqliteConnection &connection,
                                                const QString &localId)
{
    const SqlValue number = connection.queryValue(
        QStringLiteral("SELECT \"order_number\" FROM \"orders\" WHERE \"local_id\" = ?"),
        {localId});
    if (const QString *text = std::get_if<QString>(&number))
        return *text;
    return std::nullopt;
}

} // namespace kelvra
