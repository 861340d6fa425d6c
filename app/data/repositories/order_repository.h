#pragma once
// The program's one way to read and change retail orders: builds request values from typed
// arguments, unwraps the answer's "data" and reads orders through OrderModel. Online only,
// no cache. A missing "data" raises the server's "message", else the operation's sentence.
// Request failures pass through unchanged (isUncertainOutcome tells a retry from a refusal).

#include "data/models/customer_model.h"
#include "data/models/excess_settlement_model.h"
#include "data/models/money.h"
#include "data/models/order_line_item.h"
#include "data/models/order_model.h"
#include "data/models/order_timeline_model.h"
#include "data/models/shipping_model.h"
#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace kelvra {

class OrderApi;

// The inputs of a new order. Optional members are sent only when given (and, for lists, a
// note, the tip and the shipping total, only when not empty or above 0).
struct CreateOrderRequest {
    QList<OrderLineItem> lineItems = {};
    QString financialStatus = {}; // "paid", "partially_paid", "on_credit" or "pending"
    bool fulfilled = false;
    bool sendReceipt = false;
    std::optional<QString> customerId = {};
    std::optional<QString> email = {};
    std::optional<QString> phone = {};
    QList<OrderTransaction> transactions = {};
    QStringList discountCodes = {};
    std::optional<Money> manualDiscount = {};
    bool skipAutomaticDiscounts = false;
    QStringList loyaltyRedemptionIds = {};
    std::optional<QString> note = {};
    std::optional<std::int64_t> staffId = {};
    std::optional<QString> posSessionId = {};
    std::optional<QString> locationId = {};
    std::optional<Money> tipAmount = {};
    std::optional<QString> gateway = {};
    Json noteAttributes = Json::array(); // [{"name", "value"}, ...]
    std::optional<Json> insurance = {};
    std::optional<QString> fulfillmentType = {};
    std::optional<QString> pickupLocationId = {};
    std::optional<QDateTime> pickupAt = {}; // written as given, no zone conversion
    std::optional<Money> totalShipping = {};
    QList<SelectedShippingMethod> shippingLines = {};
    std::optional<CustomerAddress> shippingAddress = {};
    std::optional<CustomerAddress> billingAddress = {};
    // Written in place of the records above when given: an order entered by hand sends its
    // addresses without ids and without empty members.
    std::optional<Json> shippingAddressJson = {};
    std::optional<Json> billingAddressJson = {};
    QString sourceName = QStringLiteral("pos");
    // Made once per sale attempt and reused on every retry of it.
    QString idempotencyKey = {};

    // The request body, keys in the order the server expects.
    Json toJson() const;
};

// Filters of an order list; unset ones are not sent.
struct OrderListFilters {
    int page = 1;
    std::optional<QString> financialStatus = {};   // sent even when empty
    std::optional<QString> fulfillmentStatus = {}; // sent even when empty
    std::optional<QString> fulfillmentLocationId = {};
    bool excludePos = false;
    std::optional<QString> sourceName = {};
    std::optional<QString> search = {}; // not sent when empty
    std::optional<QString> gateway = {};
    std::optional<QString> posSessionId = {};
    std::optional<QDateTime> processedAtMin = {};
    std::optional<QDateTime> processedAtMax = {};
};

struct OrderEventInput {
    QString type = QStringLiteral("in_transit");
    std::optional<QString> description = {};
    std::optional<QString> trackingNumber = {};
    std::optional<QString> carrier = {};
    std::optional<QString> trackingUrl = {};
    std::optional<QString> location = {};
    bool isCustomerVisible = true;
    bool notifyCustomer = true;
};

struct FulfillmentInput {
    QStringList lineItemIds = {}; // empty: the server fulfils what is left
    bool notifyCustomer = true;
    std::optional<QString> trackingCompany = {};
    std::optional<QString> trackingNumber = {};
    std::optional<QString> trackingUrl = {};
};

// A tracking change of one fulfilment. Each member is left out (nullopt), cleared (holds
// nullopt: sent as null, so the server forgets it) or set to a text.
struct FulfillmentTrackingChange {
    std::optional<std::optional<QString>> trackingCompany;
    std::optional<std::optional<QString>> trackingNumber;
    std::optional<std::optional<QString>> trackingUrl;

    bool isEmpty() const { return !trackingCompany && !trackingNumber && !trackingUrl; }
    // Only the members that change, in the order "tracking_company", "tracking_number",
    // "tracking_url".
    Json toJson() const;
};

// One order line to refund.
struct RefundLineItem {
    QString lineItemId = {};
    std::int64_t quantity = 0;
    bool restock = false;
};

// One refund as it goes to the server: kept whole for the retry of an uncertain outcome.
struct RefundRequest {
    QString orderId;
    std::optional<QList<RefundLineItem>> lines; // none: a full refund
    std::optional<QString> reason;
    bool restock = true;
    Money amount; // the server's previewed amount
    QString idempotencyKey;
};

class OrderRepository {
public:
    explicit OrderRepository(std::shared_ptr<OrderApi> api);

    static QString updateDetailsRefusedMessage();
    // The order correction keys the server accepts.
    static const QStringList &correctableKeys();
    // The keys an address is cut down to when it is sent back as the expected value.
    static const QStringList &expectedAddressKeys();

    QCoro::Task<OrderModel> createOrder(CreateOrderRequest request);
    QCoro::Task<QList<OrderModel>> getOrders(int perPage, OrderListFilters filters = {});
    QCoro::Task<std::optional<OrderModel>> getOrder(QString orderId);
    QCoro::Task<OrderModel> cancelOrder(QString orderId, std::optional<QString> reason);
    QCoro::Task<QByteArray> downloadInvoice(QString orderId);
    QCoro::Task<> sendReceipt(QString orderId, std::optional<QString> email);
    QCoro::Task<OrderModel> markOrderPaid(QString orderId, QString gateway,
                                          std::optional<QString> note, QString idempotencyKey);
    QCoro::Task<> markReadyForPickup(QString orderId);
    QCoro::Task<> markPickedUp(QString orderId);
    QCoro::Task<OrderModel> assignCustomer(QString orderId, QString customerId,
                                           bool syncContactFromCustomer, bool awardLoyalty);
    // Contact, note and address corrections with the current values as the server must
    // still hold them; any other key throws std::invalid_argument before sending.
    QCoro::Task<OrderModel> updateOrderDetails(OrderModel order, Json changes, QString reason);
    QCoro::Task<OrderModel> changeFulfillmentLocation(OrderModel order, QStringList lineItemIds,
                                                      QString locationId, QString reason);

    // Preview then commit: the commit sends the previewed body unchanged plus the token and
    // the dialog's key; the caller's body is not changed.
    QCoro::Task<Json> previewDeliveryAddress(QString orderId, Json body);
    QCoro::Task<Json> addDeliveryAddress(QString orderId, Json body, QString idempotencyKey,
                                         QString previewToken);
    QCoro::Task<Json> previewAdjustment(QString orderId, Json body);
    QCoro::Task<Json> commitAdjustment(QString orderId, Json body, QString idempotencyKey,
                                       QString previewToken);
    QCoro::Task<ExcessSettlementPreview> previewExcessSettlement(QString orderId);
    QCoro::Task<ExcessSettlementRecord> settleExcessPayment(QString orderId, QString idempotencyKey,
                                                            QString method);

    QCoro::Task<QList<OrderEventModel>> getOrderEvents(QString orderId);
    QCoro::Task<OrderEventModel> addOrderEvent(QString orderId, OrderEventInput event,
                                               QString idempotencyKey);
    QCoro::Task<QList<FulfillmentModel>> getFulfillments(QString orderId);
    QCoro::Task<FulfillmentModel> createFulfillment(QString orderId, FulfillmentInput input,
                                                    QString idempotencyKey);
    QCoro::Task<FulfillmentModel> updateFulfillment(QString orderId, QString fulfillmentId,
                                                    std::optional<QString> trackingCompany,
                                                    std::optional<QString> trackingNumber,
                                                    std::optional<QString> trackingUrl);
    // The same PATCH carrying the change's members, cleared ones as null.
    QCoro::Task<FulfillmentModel> updateFulfillmentTracking(QString orderId, QString fulfillmentId,
                                                            FulfillmentTrackingChange change);
    QCoro::Task<FulfillmentModel> cancelFulfillment(QString orderId, QString fulfillmentId);

    // The server's refund amount in cents for the lines (all that is left without lines); an
    // amount that is no number, below 0 or beyond the shop's range is refused.
    QCoro::Task<std::int64_t> previewRefundCents(QString orderId,
                                                 std::optional<QList<RefundLineItem>> lines);
    // Sent under the request's key; the amount becomes the JSON number here, once.
    QCoro::Task<OrderModel> refundOrder(RefundRequest request);

    static Json expectedAddressValue(const std::optional<CustomerAddress> &address);

private:
    std::shared_ptr<OrderApi> m_api;
};

extern const Provider<std::shared_ptr<OrderApi>> orderApiProvider;
extern const Provider<std::shared_ptr<OrderRepository>> orderRepositoryProvider;

} // namespace kelvra
