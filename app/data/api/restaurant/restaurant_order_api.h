#pragma once
// The restaurant backend's order calls: reading and opening orders, their lines, sending them
// to preparation, courses, item and check actions, payment, the guest check, receipts and
// refund receipts as PDF documents or by e-mail, and the order history. Every order answer is
// read with RestaurantOrderModel::fromJson and every table with TableModel::fromJson. Nothing
// is retried, cached or caught: request failures reach the caller unchanged, except that a
// document refused with a JSON "message" carries that message.

#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "data/models/restaurant/floor_plan_model.h"
#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

namespace kelvra {

class ApiClient;

// The answer to a change that can move an order between tables.
struct OrderMutationResult {
    RestaurantOrderModel order;
    // The table the order is on afterwards (a transfer's target), when returned.
    std::optional<TableModel> table;
    // The table the order left (transfers), when returned.
    std::optional<TableModel> sourceTable;

    // With an "order" object: the order from it, the table from "table" else "target_table",
    // the source from "source_table" (objects only); otherwise the object is the order.
    static OrderMutationResult fromJson(const Json &json);
};

// The answer to a recorded payment; the answer's amount is always above 0.
struct OrderPaymentResult {
    std::int64_t amountCents = 0;
    std::optional<RestaurantOrderModel> order;
    std::optional<TableModel> table;

    // The payment from "data"'s "payment" object, else "data"; the order from the body's
    // "order", else "data"'s; the table from the body's "table", else the order's. Throws
    // PaymentNotConfirmedException unless the payment names a finite amount above 0.
    static OrderPaymentResult fromAnswer(const Json &body);
};

// A payment answer that names no recorded amount. The request went through, so the payment
// may or may not be recorded: an uncertain outcome, retried only with the same request id.
class PaymentNotConfirmedException : public UnreadableAnswerException {
public:
    PaymentNotConfirmedException();
    static QString sentence()
    {
        return QStringLiteral(
            "Payment recording was not confirmed. Review transactions before retrying.");
    }
};

// The history calls were answered with an order that is still in service (or in no known
// status): the backend does not keep the finished-orders contract.
class OrderHistoryContractException : public std::runtime_error {
public:
    OrderHistoryContractException();
    static QString sentence()
    {
        return QStringLiteral("The server returned active or unsupported orders for History. "
                              "Deploy the matching restaurant backend and retry.");
    }
};

// The fields of a new order. Not an aggregate: GCC 12 destroys an aggregate temporary with
// member initialisers twice when it is built inside a co_await expression.
struct RestaurantOrderCreateRequest {
    RestaurantOrderCreateRequest() {}

    RestaurantOrderType type = RestaurantOrderType::dineIn;
    // Passed on unchanged; may be empty.
    Json items = Json::array();
    std::int64_t guestCount = 1;
    // Left out when none or empty.
    std::optional<QString> tableId;
    // Sent only when it is a hyphenated UUID.
    std::optional<QString> serverId;
    std::optional<QString> customerId;
    // Each left out when none or empty.
    std::optional<QString> guestName;
    std::optional<QString> guestPhone;
    std::optional<QString> guestEmail;
    // ISO 8601 text as the caller wrote it.
    std::optional<QString> scheduledAt;
    std::optional<Json> deliveryAddress;
    // Left out when none or empty.
    std::optional<QString> deliveryInstructions;
    std::optional<QString> currency;
};

// One payment on an order. `requestId` is made once per payment sheet opening and sent with
// every attempt from it; the backend records a repeated one only once.
struct OrderPaymentRequest {
    OrderPaymentRequest() {}

    std::int64_t amountCents = 0;
    // "card" travels as "credit_card".
    QString method;
    QString reference;
    QString requestId;
    std::optional<std::int64_t> tipAmountCents;
    std::optional<std::int64_t> cashTenderedCents;
    std::optional<QString> currency;
    // The captured bank transfer that pays the order.
    std::optional<QString> transferId;
};

struct RestaurantCourse {
    QString id;
    QString name;
    bool operator==(const RestaurantCourse &) const = default;
};

struct RestaurantOrderHistoryPage {
    std::int64_t lastPage = 1;
    QList<RestaurantOrderModel> orders;
};

class RestaurantOrderApi {
public:
    // `restaurantId` names the restaurant of the document calls ("X-Restaurant-Id"); without
    // one the restaurant connection names the stored selected restaurant.
    explicit RestaurantOrderApi(std::shared_ptr<ApiClient> client,
                                std::optional<QString> restaurantId = std::nullopt);

    static QString noCheckIdMessage()
    {
        return QStringLiteral("The backend did not return a check ID");
    }
    static QString noItemIdMessage()
    {
        return QStringLiteral("The backend did not return the created order-item ID");
    }
    static QString noGuestCheckMessage() { return QStringLiteral("No check was returned"); }
    static QString notAPdfMessage()
    {
        return QStringLiteral("The server did not return a PDF document. No print was sent. "
                              "Check the restaurant API deployment and sign-in, then retry.");
    }
    static QString invalidHistoryMessage()
    {
        return QStringLiteral("Invalid order history response");
    }
    static QString invalidHistoryOrderMessage() { return QStringLiteral("Invalid history order"); }
    static QString invalidDetailsMessage()
    {
        return QStringLiteral("Invalid order details response");
    }
    static QString incompleteDetailsMessage()
    {
        return QStringLiteral("Incomplete order details response");
    }
    static constexpr int kHistoryPageSize = 25;

    // Orders and lines. Shape failures of an answer are FormatException; the state failures
    // (a missing check or line id, a PDF that is none, a broken history answer) are
    // std::logic_error with the sentence above.
    QCoro::Task<RestaurantOrderModel> getOrder(QString orderId);
    QCoro::Task<QList<RestaurantOrderModel>> getOrders();
    // `idempotencyKey` is made by the caller once per action and resent on every retry; the
    // backend opens one order per key. An empty key throws std::invalid_argument unsent.
    QCoro::Task<OrderMutationResult> createOrder(RestaurantOrderCreateRequest order,
                                                 QString idempotencyKey);
    // Modifier entries ({"modifier_option_id", "quantity"}) as the caller built them. Returns
    // the new line's id; the key as for createOrder.
    QCoro::Task<QString> addItem(QString orderId, QString menuItemId, Json modifiers,
                                 std::int64_t quantity, QString idempotencyKey);
    QCoro::Task<QString> addItemToOrder(QString orderId, QString menuItemId, Json modifiers,
                                        std::int64_t quantity, QString idempotencyKey);
    QCoro::Task<> updateItem(QString orderId, QString itemId, std::int64_t quantity);
    QCoro::Task<> updateOrderItem(QString orderId, QString itemId, std::int64_t quantity);
    QCoro::Task<> removeItem(QString orderId, QString itemId);
    QCoro::Task<> removeOrderItem(QString orderId, QString itemId);
    // The send to preparation under the caller's key, kept for every retry of the same send;
    // no key gives a fresh one (a send with no retry of its own).
    QCoro::Task<OrderMutationResult> submitOrder(QString orderId, QString idempotencyKey = {});
    QCoro::Task<OrderMutationResult> closeOrder(QString orderId);
    // The close request; its order.
    QCoro::Task<RestaurantOrderModel> cancelOrder(QString orderId);
    // None unlinks the customer (sent as null).
    QCoro::Task<RestaurantOrderModel> setCustomer(QString orderId,
                                                  std::optional<QString> customerId);
    // Sends {"table_id": target}.
    QCoro::Task<OrderMutationResult> transferOrder(QString orderId, QString targetTableId);
    QCoro::Task<RestaurantOrderModel> addTip(QString orderId, Money amount);
    QCoro::Task<RestaurantOrderModel> applyDiscount(QString orderId, QString name, QString type,
                                                    double value, std::optional<QString> reason);
    // The orders the check was split into.
    QCoro::Task<QList<RestaurantOrderModel>> splitOrder(QString orderId, QString splitType,
                                                        std::optional<std::int64_t> count);
    // An empty request id throws std::invalid_argument unsent.
    QCoro::Task<OrderPaymentResult> processPayment(QString orderId, OrderPaymentRequest payment);

    // Item actions and courses: the item actions and the course assignment read the whole
    // order again after their request.
    QCoro::Task<RestaurantOrderModel> compItem(QString orderId, QString itemId,
                                               std::int64_t percentage, QString reason);
    QCoro::Task<RestaurantOrderModel> voidItem(QString orderId, QString itemId, QString reason,
                                               bool restock);
    QCoro::Task<RestaurantOrderModel> rushItem(QString orderId, QString itemId);
    // None takes the line out of its course (sent as null).
    QCoro::Task<RestaurantOrderModel> assignCourse(QString orderId, QString itemId,
                                                   std::optional<QString> courseId);
    QCoro::Task<RestaurantOrderModel> holdCourse(QString orderId, QString courseId);
    QCoro::Task<RestaurantOrderModel> fireCourse(QString orderId, QString courseId);
    // Each object of a "data" list; anything else gives none.
    QCoro::Task<QList<RestaurantCourse>> getCourses();

    // Checks, documents and e-mail.
    // GET the order's check, then POST its present; the answer's "table" object, or none.
    QCoro::Task<std::optional<TableModel>> presentCheck(QString orderId);
    QCoro::Task<> emailCheck(QString orderId, QString email);
    QCoro::Task<> emailReceipt(QString orderId, QString email);
    QCoro::Task<> emailRefund(QString orderId, QString refundId, QString email);
    QCoro::Task<QByteArray> getReceiptPdf(QString orderId, bool reprint,
                                          std::optional<QString> paperFormat = std::nullopt);
    QCoro::Task<QByteArray> getHistoryReceiptPdf(QString orderId);
    QCoro::Task<QByteArray> getGuestCheckPdf(QString orderId,
                                             std::optional<QString> paperFormat = std::nullopt);
    QCoro::Task<QByteArray> getRefundPdf(QString orderId, QString refundId,
                                         std::optional<QString> paperFormat = std::nullopt);

    // Order history: finished orders only, else OrderHistoryContractException.
    QCoro::Task<RestaurantOrderHistoryPage> getOrderHistory(QString from, QString to, int page,
                                                            QString search,
                                                            std::optional<QString> status,
                                                            std::optional<QString> type);
    // The order's map as the backend sent it, after the checks; not read into a record.
    QCoro::Task<Json> getHistoryOrderDetails(QString orderId);

    // "X-Restaurant-Id" with the restaurant this client was made for; empty without one.
    HttpHeaders documentHeaders() const;
    // A hyphenated UUID of versions 1 to 8 and the standard variant, in either case.
    static bool isUuid(const std::optional<QString> &text);

private:
    // These read nothing of the object, so a call that awaits them after its own request
    // does not need the object to be alive any more.
    static QCoro::Task<RestaurantOrderModel> fetchOrder(std::shared_ptr<ApiClient> client,
                                                        QString orderId);
    // `request` answered, then the whole order read again.
    static QCoro::Task<RestaurantOrderModel> fetchOrderAfter(std::shared_ptr<ApiClient> client,
                                                             QCoro::Task<HttpResponse> request,
                                                             QString orderId);
    static QCoro::Task<QByteArray> downloadPdf(std::shared_ptr<ApiClient> client,
                                               HttpHeaders headers, QString path,
                                               QList<QPair<QString, QString>> query);

    std::shared_ptr<ApiClient> m_client;
    std::optional<QString> m_restaurantId;
};

} // namespace kelvra
