#pragma once
// Retail sales recorded while offline: one `orders` row per sale and one `order_items` row per
// line, written in the same transaction as the sale's outbox row. Only the writer looks one up
// (by local id, so a sale is never recorded twice); the replay marks an order synced once the
// server has accepted it. Rows are never deleted.

#include "data/local/tables/order_items_table.h"
#include "data/local/tables/orders_table.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelvra {

class AppDatabase;
class SqliteConnection;

class OrdersDao {
public:
    explicit OrdersDao(AppDatabase &database);

    const TableInfo &orders() const;
    const TableInfo &orderItems() const;

    // Gives the new row's row id; absent fields take the column defaults.
    QCoro::Task<std::int64_t> insertOrder(OrdersCompanion order);
    // Sets the present fields on the order of that local id; true when a row changed.
    QCoro::Task<bool> updateOrder(QString localId, OrdersCompanion changes);
    // "synced", stamped now; a server id only when one is given.
    QCoro::Task<bool> updateSyncStatus(QString localId,
                                       std::optional<std::int64_t> serverId = std::nullopt);
    // The order, its lines in the given order and its outbox row ("order" / "create",
    // priority 100, `payload`) in one transaction: all of them or none. Gives the outbox id.
    QCoro::Task<std::int64_t> recordOfflineSale(OrdersCompanion order,
                                                std::vector<OrderItemsCompanion> lines,
                                                QString payload);

    // The same on the worker, for use inside a transaction.
    static std::int64_t insertOrder(SqliteConnection &connection, const OrdersCompanion &order);
    static std::int64_t insertOrderItem(SqliteConnection &connection,
                                        const OrderItemsCompanion &line);
    static bool updateOrder(SqliteConnection &connection, const QString &localId,
                            const OrdersCompanion &changes);
    static bool updateSyncStatus(SqliteConnection &connection, const QString &localId,
                                 std::optional<std::int64_t> serverId, const QDateTime &now);
    static std::int64_t recordOfflineSale(SqliteConnection &connection,
                                          const OrdersCompanion &order,
                                          const std::vector<OrderItemsCompanion> &lines,
                                          const QString &payload);
    // The order number of the sale recorded under `localId`; none when there is none.
    static std::optional<QString> orderNumberOf(SqliteConnection &connection,
                                                const QString &localId);

private:
    AppDatabase &m_database;
};

} // namespace kelvra
