#pragma once
// The one restaurant order being edited on the table order screen, and every action on it:
// loads, the create, line changes, the send to preparation under a recorded send intent, the
// payment and the release of the table, the actions only the server performs, the check print
// and the cancel. Screens watch CurrentOrderState and call the actions; no action raises: a
// failure ends in `error` as one sentence (restaurantOrderError). The floor follows the tables
// the server answers with; recorded cash opens the drawer once.
//
// A create, a new line and a send keep their request id from the first attempt until a definite
// answer: a retry of the same action after a time-out, a 408, a 5xx or an unreadable answer
// sends the same "Idempotency-Key". A send's key is journalled with its send intent, so the
// same lines sent again after a restart go under it too.
//
// The holder orders the steps and keeps the state and the life of each action; each step is an
// object of its own behind the narrow host it is given (restaurant_order_step_host: the state,
// publishing it, the holder's life, the floor, where an order lives): load, lines (create and
// line changes with their request ids), send (intent, send key, tickets), payment and release.
// Their decisions sit beside them, each testable alone: restaurant_order_lines,
// restaurant_order_send, restaurant_order_payment and restaurant_order_release.

#include "data/models/restaurant/restaurant_order_model.h"
#include "data/repositories/restaurant/restaurant_order_repository.h"
#include "features/restaurant/common/state/restaurant_order_failure.h"
#include "features/restaurant/orders/state/current_order_state.h"
#include "features/restaurant/orders/state/restaurant_order_lines_step.h"
#include "features/restaurant/orders/state/restaurant_order_load_step.h"
#include "features/restaurant/orders/state/restaurant_order_payment.h"
#include "features/restaurant/orders/state/restaurant_order_payment_step.h"
#include "features/restaurant/orders/state/restaurant_order_release_step.h"
#include "features/restaurant/orders/state/restaurant_order_send_step.h"
#include "features/restaurant/orders/state/restaurant_order_step_host.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/stream_provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ProviderContainer;
class RestaurantOrderApi;

class CurrentOrderNotifier final : public Notifier<CurrentOrderState>,
                                   private CurrentOrderStepHost,
                                   private CurrentOrderFloor {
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
    // Loads still running drop their answers.
    void clearOrder();
    void clearError();

private:
    using OrderAction = std::function<QCoro::Task<RestaurantOrderModel>(
        std::shared_ptr<RestaurantOrderApi>, QString)>;

    const CurrentOrderState &current() const override { return state(); }
    void publish(CurrentOrderState next) override;
    // The floor's card of the order's table shows the order's own figures, not those of the
    // floor's last read (a discount, a new line).
    void followOnFloor(const RestaurantOrderModel &order);
    LifeToken life() const override { return lifeToken(); }
    void applyTable(const TableModel &table) override;
    std::optional<TableModel> floorTable(const QString &tableId) const override;
    QCoro::Task<> refreshFloor() override;

    std::shared_ptr<RestaurantOrderApi> api() const;
    std::optional<QString> selectedStoreId() const;
    // Raises `refusal` unless the device is online and the order is no offline draft.
    QCoro::Task<> requireServerOrder(QString orderId, QString refusal);
    QCoro::Task<> runOrderAction(OrderAction action);

    std::shared_ptr<RestaurantOrderRepository> m_repository;
    ProviderContainer &m_container;
    CurrentOrderOrigin m_origin;
    CurrentOrderLoadStep m_load;
    CurrentOrderLinesStep m_lines;
    CurrentOrderSendStep m_send;
    CurrentOrderReleaseStep m_release;
    CurrentOrderPaymentStep m_payment;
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
