#pragma once
// The one way order entry reads and changes restaurant orders. Local-first: every order worked
// on has a copy in the device's order tables, and each call chooses between the restaurant
// backend and the device.
//
// Two kinds of order: a server-owned one (created online or read from the server; its copy
// mirrors the server and, offline, it can only be read) and an offline draft (created offline;
// the offline cash engine keeps its sale record, prices it and uploads it as a cash sale; while
// the record is "draft" it is edited and sent on the device, even once the connection is back).
// No restaurant order change is ever written to the outbox: what the server has not confirmed
// is either kept as a draft or refused.
//
// Writes that must not happen twice carry one request id from the first attempt to the last:
// a create sends its key as "Idempotency-Key" and uses it as the order's local id, a new line
// its key as "Idempotency-Key" and as the line's local id. A time-out, a 408 or a 5xx leaves
// the outcome open: the local copy and its table stay as they are until a retry with the same
// key answers. An order and what depends on it (its table, a removed line) change in one
// transaction.

#include "data/api/restaurant/restaurant_order_api.h"
#include "data/local/database/watch_subscription.h"
#include "data/models/restaurant/restaurant_new_order_line.h"
#include "data/models/restaurant/restaurant_order_model.h"
#include "data/repositories/restaurant/restaurant_offline_drafts.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class AppDatabase;
class Clock;

// What a new order is opened with. A class with its own constructor: GCC 12 destroys an
// aggregate temporary inside a co_await twice.
struct RestaurantNewOrder {
    RestaurantNewOrder() {}

    QString storeId;
    // The signed-in staff member.
    QString serverId;
    QString serverName;
    std::optional<QString> currency;
    RestaurantOrderType orderType = RestaurantOrderType::dineIn;
    // Empty counts as no table.
    std::optional<QString> tableId;
    std::optional<QString> tableName;
    std::optional<QString> floorPlanId;
    std::int64_t guestCount = 1;
    QStringList guestNames;
    std::optional<QString> customerId;
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    std::optional<QString> customerEmail;
    std::optional<QString> guestName;
    std::optional<QString> guestPhone;
    std::optional<QString> guestEmail;
    std::optional<QDateTime> scheduledAt;
    std::optional<Json> deliveryAddress;
    std::optional<QString> deliveryInstructions;
    // The create request's "items" entries, passed on unchanged.
    Json items = Json::array();
    // The create's "Idempotency-Key" and the order's local id; empty makes a new one.
    QString requestId;
};

class RestaurantOrderRepository : public std::enable_shared_from_this<RestaurantOrderRepository> {
public:
    // Asked at each decision: the forced-offline switch is off and the status online.
    using OnlineCheck = std::function<bool()>;
    using OrderList = QList<RestaurantOrderModel>;

    static QString orderNotFoundMessage() { return QStringLiteral("Order not found"); }
    static QString orderNotFoundStateMessage() { return QStringLiteral("Order not found."); }
    static QString alreadyPaidMessage()
    {
        return QStringLiteral("This offline order is already paid.");
    }
    static QString reconnectToEditMessage()
    {
        return QStringLiteral("Reconnect to edit a server-owned order.");
    }
    static QString reconnectToSendMessage()
    {
        return QStringLiteral("Reconnect to send a server-owned order.");
    }
    static QString reconnectToCancelMessage()
    {
        return QStringLiteral("Reconnect to cancel a server-owned order.");
    }
    static QString offlineOrderNotFoundMessage()
    {
        return QStringLiteral("Offline order not found.");
    }
    static QString refreshNeedsConnectionMessage()
    {
        return QStringLiteral("Refreshing an order requires an online connection");
    }
    static QString quantityMustBePositiveMessage()
    {
        return QStringLiteral("Quantity must be positive.");
    }

    // The active statuses by their member names, as the local queries take them.
    static const QStringList &activeStatusNames();

    // `offlineSales` is required: every new order taken offline is an offline draft.
    RestaurantOrderRepository(std::shared_ptr<RestaurantOrderApi> api,
                              std::shared_ptr<AppDatabase> database, OnlineCheck isOnline,
                              std::shared_ptr<RestaurantOfflineDrafts> offlineSales, Clock &clock);

    // Online: the local copy and its table are written first, then the server is asked; its
    // order replaces the local copy under the server's id. A refusal removes the copy and frees
    // the table; an uncertain outcome leaves both for a retry with the same request id.
    // Offline: an offline draft seeded with the items, with no request.
    QCoro::Task<OrderMutationResult> createOrder(RestaurantNewOrder order);
    // Throws std::runtime_error(orderNotFoundMessage()) without a local copy.
    QCoro::Task<RestaurantOrderModel> addItemToOrder(QString orderId, RestaurantNewOrderLine line);
    QCoro::Task<> updateItemQuantity(QString orderId, QString itemId, std::int64_t quantity);
    QCoro::Task<> removeItemFromOrder(QString orderId, QString itemId);
    // A server order is sent under `idempotencyKey`, the one key of this send and its retries.
    QCoro::Task<OrderMutationResult> submitOrder(QString orderId, QString idempotencyKey);
    // A server-owned order is cancelled, and its table freed, only once the server confirmed
    // it; its failure is raised. A draft is abandoned on the device.
    QCoro::Task<> cancelOrder(QString orderId);
    // Falls back to the local copy; a copy the server no longer knows is discarded (none).
    QCoro::Task<std::optional<RestaurantOrderModel>> getOrder(QString orderId);
    QCoro::Task<RestaurantOrderModel> refreshOrder(QString orderId);
    // The server's copy as the local one: its lines replace the stored ones.
    QCoro::Task<> saveServerOrder(RestaurantOrderModel order);
    QCoro::Task<std::optional<RestaurantOrderModel>> getActiveOrderForTable(QString tableId);
    // Online: the store's orders of the server's list stored in one transaction (those equal to
    // what the last refresh stored are not written again); a stored server order the list no
    // longer holds (not a draft, not pending sync) is read again and retired when gone. Never
    // raises.
    QCoro::Task<> refreshOrders(QString storeId);

    // The store's local orders with an active status, newest first, now and after every change.
    WatchSubscription watchOrdersByStatus(QString storeId,
                                          std::function<void(const OrderList &)> onValue,
                                          std::function<void(std::exception_ptr)> onError = {});
    // The local orders pending sync, oldest first, now and after every change.
    WatchSubscription watchPendingSyncOrders(std::function<void(const OrderList &)> onValue,
                                             std::function<void(std::exception_ptr)> onError = {});

    // "R", the day of the month in two digits, the epoch milliseconds modulo 100000.
    static QString localOrderNumber(const QDateTime &now);
    // The line's money recomputed after a local line change: the subtotal from the stored line
    // totals, the tax and the service charge at their old rates of it, the other charges kept.
    static RestaurantOrderModel withLocalTotals(const RestaurantOrderModel &order,
                                                QList<RestaurantOrderItemModel> lines);
    // Whether `line` can absorb a new line of these parts.
    static bool matchesPendingItem(const RestaurantOrderItemModel &line,
                                   const RestaurantNewOrderLine &added);
    // A 404 answer or the error family's not-found, however wrapped.
    static bool isNotFound(std::exception_ptr error);
    // A failed write whose outcome is open: a time-out, no answer, a 408 or a 5xx, or an answer
    // that arrived but could not be read. Its request id is kept for the retry.
    static bool isUncertainWrite(std::exception_ptr error);

    // Forgets what the last refresh stored and which lines answered device-side adds.
    void forgetMemory();

private:
    struct SaleRecord {
        bool present = false;
        bool isDraft = false;
    };

    // A stored order that may be edited on this road, with its sale record.
    struct EditableOrder {
        RestaurantOrderModel order;
        SaleRecord sale;
    };

    bool online() const;
    QDateTime now() const;
    QCoro::Task<SaleRecord> saleRecord(QString orderId);
    QCoro::Task<std::optional<RestaurantOrderModel>> localOrder(QString orderId);
    // None without a stored copy; refuses a paid offline order and, offline, a server-owned one.
    QCoro::Task<std::optional<EditableOrder>> editableOrder(QString orderId);
    QCoro::Task<OrderMutationResult> createOffline(RestaurantOrderModel order, Json items);
    QCoro::Task<OrderMutationResult> createOnline(RestaurantOrderModel order,
                                                  RestaurantNewOrder request);
    // The server path of a new line: the line sent, then the order read again.
    QCoro::Task<RestaurantOrderModel> addOnServer(RestaurantOrderModel base,
                                                  RestaurantNewOrderLine line);
    // A server-owned order's changed lines: the local copy first, then `send`; a failure puts
    // the stored lines and money back and is raised.
    QCoro::Task<> changeLinesOnServer(QString orderId, RestaurantOrderModel stored,
                                      QList<RestaurantOrderItemModel> lines,
                                      std::function<QCoro::Task<>()> send);
    // A draft with these lines, priced by the offline engine and stored.
    QCoro::Task<RestaurantOrderModel> saveRepricedDraft(RestaurantOrderModel stored,
                                                        QList<RestaurantOrderItemModel> lines);
    // The server's copy of the order, stored as the local one.
    QCoro::Task<RestaurantOrderModel> fetchServerOrder(QString orderId);
    // After a failed server read: a 404 discards the copy unless it is a draft (true when
    // discarded); any other failure is logged as `keptNote` and the copy stays.
    QCoro::Task<bool> discardIfGone(QString orderId, std::exception_ptr failure, QString keptNote);
    QCoro::Task<bool> discardOrphan(QString orderId);
    // Forgets what the last refresh stored of the order: it was written by another path.
    void touched(const QString &orderId);

    std::shared_ptr<RestaurantOrderApi> m_api;
    std::shared_ptr<AppDatabase> m_database;
    OnlineCheck m_isOnline;
    std::shared_ptr<RestaurantOfflineDrafts> m_offlineSales;
    Clock &m_clock;
    // The server orders the last refresh stored, as stored.
    QHash<QString, RestaurantOrderModel> m_refreshed;
    // Per order, the server lines that answered a line added with syncToServer off.
    QHash<QString, QSet<QString>> m_claimedLines;
};

} // namespace kelvra
