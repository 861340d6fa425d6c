#pragma once
// The device's copy of restaurant orders and their lines, with the pending-sync mark (tables in
// restaurant_order_tables.h). Callers see only the order records; rows stay in here.
//
// Every write that touches an order and its lines is one transaction (a savepoint inside a
// caller's), so watchers and a restart never meet an order without its lines, and a failure
// half-way through an edit never loses the lines of an offline, possibly paid, order.
// Statements run on the database worker; the synchronous cores take part in a caller's
// transaction.

#include "data/local/database/watch_subscription.h"
#include "data/local/tables/restaurant_order_tables.h"
#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace kelvra {

class AppDatabase;
class SqliteConnection;

// What updateOrderLocal changes; a value left unset leaves its column as it is. A class with
// its own constructor: GCC 12 destroys an aggregate temporary in a co_await twice.
struct RestaurantOrderLocalUpdate {
    RestaurantOrderLocalUpdate() {}

    // The order's lines from now on: the stored ones are replaced.
    std::optional<QList<RestaurantOrderItemModel>> items;
    // Stored unchanged, so it must be a member name ("cancelled", "inProgress").
    std::optional<QString> status;
    // Whole cents; the table keeps reals, written once from these.
    std::optional<Money> subtotal;
    std::optional<Money> taxAmount;
    std::optional<Money> serviceCharge;
    std::optional<Money> total;
};

class RestaurantOrderDao {
public:
    using OrderList = QList<RestaurantOrderModel>;

    explicit RestaurantOrderDao(AppDatabase &database);

    const TableInfo &restaurantOrders() const;
    const TableInfo &restaurantOrderItems() const;

    // The order with its lines; none when no row has that id.
    QCoro::Task<std::optional<RestaurantOrderModel>> getOrder(QString orderId);
    // The newest order of that table, of any store, whose status is still open (both spellings
    // of in progress count).
    QCoro::Task<std::optional<RestaurantOrderModel>> getActiveOrderForTable(QString tableId);
    // Orders marked pending sync, oldest first.
    QCoro::Task<OrderList> getPendingSyncOrders();
    // That list now and after every committed write to `restaurant_orders`.
    WatchSubscription watchPendingSyncOrders(std::function<void(const OrderList &)> onValue,
                                             std::function<void(std::exception_ptr)> onError = {});
    // The store's orders whose stored status is one of `statuses` (member names), newest
    // first, now and after every committed write to `restaurant_orders`. A list that cannot
    // be read goes to `onError` in its place.
    WatchSubscription watchOrdersByStatus(QString storeId, QStringList statuses,
                                          std::function<void(const OrderList &)> onValue,
                                          std::function<void(std::exception_ptr)> onError = {});

    // The order row and its lines in one transaction. A server copy (`needsSync` false)
    // replaces the stored lines and stamps `synced_at`; a local save keeps lines it no longer
    // lists and leaves `synced_at` alone.
    QCoro::Task<> saveOrder(RestaurantOrderModel order, bool needsSync = false);
    // Marks the order pending sync, stamps `updated_at` and sets the given values; given lines
    // replace the stored ones. One transaction.
    QCoro::Task<> updateOrderLocal(QString orderId, RestaurantOrderLocalUpdate update);
    // The order and its lines, in one transaction.
    QCoro::Task<> deleteOrder(QString orderId);

    // One line, inserted or overwritten by its id, filed under its own `orderId`.
    QCoro::Task<> saveOrderItem(RestaurantOrderItemModel item);
    // The lines filed under that order id, oldest `created_at` first.
    QCoro::Task<QList<RestaurantOrderItemModel>> getOrderItems(QString orderId);

    // The same on the worker, for use inside a transaction; `now` is the time stamped.
    static std::optional<RestaurantOrderModel> getOrder(SqliteConnection &connection,
                                                        const QString &orderId);
    static std::optional<RestaurantOrderModel> getActiveOrderForTable(SqliteConnection &connection,
                                                                      const QString &tableId);
    static OrderList getPendingSyncOrders(SqliteConnection &connection);
    static OrderList getOrdersByStatus(SqliteConnection &connection, const QString &storeId,
                                       const QStringList &statuses);
    static void saveOrder(SqliteConnection &connection, const RestaurantOrderModel &order,
                          bool needsSync, const QDateTime &now);
    static void updateOrderLocal(SqliteConnection &connection, const QString &orderId,
                                 const RestaurantOrderLocalUpdate &update, const QDateTime &now);
    static void deleteOrder(SqliteConnection &connection, const QString &orderId);
    static void saveOrderItem(SqliteConnection &connection, const RestaurantOrderItemModel &item,
                              const QDateTime &now);
    static QList<RestaurantOrderItemModel> getOrderItems(SqliteConnection &connection,
                                                         const QString &orderId);
    // Removes the offline sale records still in "draft" whose order has no row: what a run
    // killed between the two writes of an older build left, which could be neither reopened nor
    // cancelled and kept counting as unsynchronised. Run as the file opens; answers how many.
    static int removeOrphanDrafts(SqliteConnection &connection);

private:
    AppDatabase &m_database;
};

} // namespace kelvra
