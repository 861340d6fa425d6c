#pragma once
// The one restaurant order being edited on the table order screen, and every action on it:
// loads, the create, line changes, the send to preparation under a recorded send intent, the
// payment and the release of the table, the actions only the server performs, the check print
// and the cancel. Screens watch CurrentOrderState and call the actions; no action raises: a
// failure ends in `error` as one sentence (restaurantOrderError). The floor follows the tables
// the server answers with; recorded cash opens the drawer once.
//
// A create and a new line keep their request id from the first attempt until a definite
// answer: a retry of the same action after a time-out, a 408 or a 5xx sends the same
// "Idempotency-Key".
//
// The holder keeps the order of the steps, the state and the life of each action; the steps'
// own decisions sit beside it, each testable alone: restaurant_order_lines (a create's and a
// line's fingerprint, the request id kept for a retry, which lines may change),
// restaurant_order_send (the ticket kind, a fired course's lines, what printing left undone),
// restaurant_order_payment (what an offline draft takes, the request, the drawer's key) and
// restaurant_order_release (what a payment leaves of the order and whether it still closes).

#include "data/models/restaurant/restaurant_order_model.h"
#include "data/repositories/restaurant/restaurant_order_repository.h"
#include "features/restaurant/common/state/restaurant_order_failure.h"
#include "features/restaurant/orders/state/restaurant_order_lines.h"
#include "features/restaurant/orders/state/restaurant_order_payment.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/stream_provider.h"
#include "foundation/utils/async/latest_load.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ProviderContainer;
class RestaurantOrderApi;

struct CurrentOrderState {
    std::optional<RestaurantOrderModel> order;
    bool isLoading = false;
    bool isSaving = false;
    std::optional<QString> error;
    // Only after a send that failed before or at the server.
    bool canRetrySend = false;
    // The checks the order was split into, each printed and paid on its own; empty unless
    // split. Another order (or none) drops them.
    QList<RestaurantOrderModel> checks;

    // A value given replaces; clearOrder empties the order, clearError both the error and
    // canRetrySend. No order given keeps it.
    struct Changes {
        Changes() {}
        std::optional<RestaurantOrderModel> order;
        std::optional<bool> isLoading;
        std::optional<bool> isSaving;
        std::optional<QString> error;
        std::optional<bool> canRetrySend;
        std::optional<QList<RestaurantOrderModel>> checks;
        bool clearOrder = false;
        bool clearError = false;
    };
    CurrentOrderState copyWith(const Changes &changes) const;

    // The order's lines, empty without an order.
    QList<RestaurantOrderItemModel> items() const;

    bool operator==(const CurrentOrderState &) const = default;
};

// The table with `status` and nothing of an order, a server or guests left on it.
TableModel freedRestaurantTable(const TableModel &table, TableStatus status);

class CurrentOrderNotifier final : public Notifier<CurrentOrderState> {
public:
    static QString noSessionMessage() { return QStringLiteral("No active session"); }
    static QString noActiveOrderMessage() { return QStringLiteral("No active order"); }
    static QString orderNotFoundMessage() { return QStringLiteral("Order not found"); }
    static QString offlineCashOnlyMessage()
    {
        return QStringLiteral("Local offline orders accept full cash payment only.");
    }
    static QString releaseFailedPrefix()
    {
        return QStringLiteral("Payment recorded, but table release failed. Do not pay again. ");
    }
    static QString serverOnlyMessage()
    {
        return QStringLiteral("This action requires an online server order. Offline orders "
                              "support preparation sends and full cash checkout.");
    }
    static QString reconnectToTransferMessage()
    {
        return QStringLiteral("Reconnect to transfer a server-owned order.");
    }
    static QString printingNoticePrefix()
    {
        return QStringLiteral("Order sent to preparation. Printing needs attention: ");
    }
    static QString printingNoticeSuffix()
    {
        return QStringLiteral(" Open Printers to check output and retry; do not resend the order.");
    }

    // `container` outlives the holder; other entries are read from it at the moment of use.
    CurrentOrderNotifier(std::shared_ptr<RestaurantOrderRepository> repository,
                         ProviderContainer &container);

    QCoro::Task<> loadOrderForTable(QString tableId);
    QCoro::Task<> loadOrderById(QString orderId);
    QCoro::Task<std::optional<RestaurantOrderModel>> refreshCurrentOrder();
    // Store, currency and server come from the session; `request`'s own request id is ignored.
    QCoro::Task<std::optional<RestaurantOrderModel>> createOrder(RestaurantNewOrder request);
    QCoro::Task<> addItem(RestaurantNewOrderLine line);
    QCoro::Task<> updateItemQuantity(QString itemId, std::int64_t quantity);
    QCoro::Task<> removeItem(QString itemId);
    QCoro::Task<> submitOrder();
    // True when the payment was recorded.
    QCoro::Task<bool> processPayment(RestaurantOrderPayment payment);
    // After a recorded payment whose table release failed: the close alone, never the payment
    // again; recorded cash then opens the drawer as a settled payment does. True once released.
    QCoro::Task<bool> releasePaidOrder(RestaurantOrderPayment payment);
    // A payment of one of the order's split checks; the last one settles the order, which then
    // leaves the screen (closed first when the server left it open). True when recorded.
    QCoro::Task<bool> processCheckPayment(QString checkId, RestaurantOrderPayment payment);
    QCoro::Task<> setCustomer(std::optional<QString> customerId);
    QCoro::Task<> compItem(QString itemId, int percentage, QString reason);
    QCoro::Task<> voidItem(QString itemId, QString reason, bool restock);
    QCoro::Task<> rushItem(QString itemId);
    QCoro::Task<> assignCourse(QString itemId, std::optional<QString> courseId);
    QCoro::Task<> holdCourse(QString courseId);
    QCoro::Task<> fireCourse(QString courseId);
    QCoro::Task<> addTip(Money amount);
    QCoro::Task<> applyDiscount(QString name, std::optional<QString> reason, QString type,
                                double value);
    QCoro::Task<std::optional<QList<RestaurantOrderModel>>> splitOrder(std::optional<int> count,
                                                                       QString splitType);
    QCoro::Task<> transferToTable(QString tableId);
    // True when the check went to the printer.
    QCoro::Task<bool> printCheck();
    QCoro::Task<> cancelOrder();
    // The order's checks are the ones the split answered.
    // Loads still running drop their answers.
    void clearOrder();
    void clearError();

private:
    using OrderAction = std::function<QCoro::Task<RestaurantOrderModel>(
        std::shared_ptr<RestaurantOrderApi>, QString)>;

    bool modifiable() const;
    // isSaving set, error and canRetrySend cleared.
    void startSaving();
    // The error sentence set, isSaving cleared.
    void failSaving(std::exception_ptr failure);
    // isSaving cleared; an order given replaces the shown one.
    void finishSaving(std::optional<RestaurantOrderModel> order = std::nullopt);
    // isSaving cleared and the order off the screen: it is done with (cancelled, settled).
    void finishWithoutOrder();
    std::shared_ptr<RestaurantOrderApi> api() const;
    bool restaurantBackend() const;
    std::optional<QString> selectedStoreId() const;
    void applyTable(const TableModel &table);
    // The floor plan's copy of the table, when it has one.
    std::optional<TableModel> floorTable(const QString &tableId) const;

    // A new load of the order `read` answers; a load started after it drops its answer.
    QCoro::Task<> loadOrder(std::function<QCoro::Task<std::optional<RestaurantOrderModel>>()> read);
    // An unsent line of the modifiable order changed through `change` (given the order id),
    // then the order read again.
    QCoro::Task<> changeUnsentLine(QString itemId, std::function<QCoro::Task<>(QString)> change);
    // Raises `refusal` unless the device is online and the order is no offline draft.
    QCoro::Task<> requireServerOrder(QString orderId, QString refusal);
    QCoro::Task<> runOrderAction(OrderAction action);
    QCoro::Task<bool> isOfflineOrder(QString orderId);
    QCoro::Task<std::optional<QString>> recordPreparationIntent(RestaurantOrderModel order,
                                                                std::optional<QStringList> lineIds);
    // Never raises: a printing problem becomes the order's notice.
    QCoro::Task<> completePreparationIntent(std::optional<QString> intentId,
                                            RestaurantOrderModel sentOrder);
    QCoro::Task<bool> payOfflineCash(RestaurantOrderModel order, RestaurantOrderPayment payment);
    QCoro::Task<bool> payOnServer(RestaurantOrderModel order, RestaurantOrderPayment payment);

    std::shared_ptr<RestaurantOrderRepository> m_repository;
    ProviderContainer &m_container;
    LatestLoad m_loads;
    RetainedRequestId m_pendingCreate;
    RetainedRequestId m_pendingLine;
};

// Lives as long as the container; a new repository brings a new holder. Store-scoped.
extern const NotifierProvider<CurrentOrderNotifier> currentOrderProvider;

struct OrdersListState {
    QList<RestaurantOrderModel> orders;
    bool isLoading = false;
    bool operator==(const OrdersListState &) const = default;
};

// Offers no actions: its state stays empty.
class OrdersListNotifier final : public Notifier<OrdersListState> {
public:
    OrdersListNotifier()
        : Notifier<OrdersListState>(OrdersListState{})
    {}
};

// Rebuilt with the selected restaurant and the repository. Store-scoped.
extern const NotifierProvider<OrdersListNotifier> ordersListProvider;

// The number of local orders pending sync, now and after every change. Store-scoped.
extern const StreamProvider<int> pendingSyncOrdersProvider;

} // namespace kelvra
