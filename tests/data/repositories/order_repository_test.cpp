// The order repository against a loopback backend: request bodies and queries as the server
// reads them, answers unwrapped, the optimistic check of corrections, and one key per write
// across its retries.

#include "data/api/endpoints/order_api.h"
#include "data/api/uncertain_outcome.h"
#include "data/repositories/order_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/text_utils.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kOrderRepoOrders = u"/api/v1/orders"_s;
const QString kOrderRepoOrder = u"/api/v1/orders/:id"_s;

Json orderRepoAnswer(Json order = {{"id", "o-1"}})
{
    return {{"data", std::move(order)}};
}

QStringList orderRepoKeys(const Json &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

class OrderRepositoryTest : public BackendSessionFixture {
protected:
    std::shared_ptr<OrderRepository> repository()
    {
        return container.read(orderRepositoryProvider);
    }

    static CreateOrderRequest minimalSale()
    {
        CreateOrderRequest request;
        request.financialStatus = u"paid"_s;
        request.lineItems = {OrderLineItem{.variantId = u"101"_s, .quantity = std::int64_t{2}}};
        return request;
    }
};

} // namespace

TEST_F(OrderRepositoryTest, CreateOrderLeavesOutEmptyValuesAndWritesLinesInOrder)
{
    retail.onJson("POST", kOrderRepoOrders, orderRepoAnswer({{"id", "o-9"}}), 201);
    CreateOrderRequest request = minimalSale();
    request.lineItems.append(OrderLineItem{.variantId = u"202"_s,
                                           .quantity = 0.75,
                                           .price = Money::fromCents(1200),
                                           .soldByWeight = true,
                                           .soldByUnit = true,
                                           .weightValue = 0.75,
                                           .weightUnit = u"kg"_s,
                                           .enteredQuantity = 0.75,
                                           .enteredUnitCode = u"kg"_s,
                                           .priceUnitCode = u"kg"_s,
                                           .unitPrice = Money::fromCents(1200)});
    request.tipAmount = Money::fromReal(0);
    request.note = u""_s;
    request.totalShipping = Money::fromReal(0);
    request.skipAutomaticDiscounts = false;
    request.idempotencyKey = u"sale-1"_s;

    const OrderModel order = await(repository()->createOrder(request));
    EXPECT_EQ(order.id(), "o-9");
    const RecordedRequest sent = retail.lastRequest();
    EXPECT_EQ(
        QString::fromUtf8(sent.body),
        uR"({"line_items":[{"quantity":2,"variant_id":"101"},)"
        uR"({"quantity":0.75,"variant_id":"202","price":12.0,"sold_by_unit":true,)"
        uR"("entered_quantity":0.75,"entered_unit_code":"kg","price_unit_code":"kg",)"
        uR"("unit_price":12.0,"sold_by_weight":true,"weight_value":0.75,"weight_unit":"kg"}],)"
        uR"("source_name":"pos","financial_status":"paid","fulfilled":false,)"
        uR"("send_receipt":false})"_s);
    EXPECT_EQ(sent.header("Idempotency-Key"), "sale-1");
}

TEST_F(OrderRepositoryTest, CreateOrderWritesEveryGivenKeyInTheServersOrder)
{
    retail.onJson("POST", kOrderRepoOrders, orderRepoAnswer(), 201);
    CreateOrderRequest request = minimalSale();
    request.sourceName = u"web"_s;
    request.customerId = u"c-1"_s;
    request.email = u"a@b.c"_s;
    request.phone = u"+9607771234"_s;
    request.transactions = {OrderTransaction{.amount = Money::fromReal(10), .gateway = u"cash"_s}};
    request.discountCodes = {u"SALE"_s};
    request.manualDiscount = Money::fromReal(1.5);
    request.skipAutomaticDiscounts = true;
    request.loyaltyRedemptionIds = {u"r-1"_s};
    request.note = u"Leave at door"_s;
    request.staffId = 7;
    request.posSessionId = u"s-1"_s;
    request.locationId = u"loc-1"_s;
    request.tipAmount = Money::fromReal(2);
    request.gateway = u"cash"_s;
    request.noteAttributes = Json::array({{{"name", "channel"}, {"value", "phone"}}});
    request.insurance = Json{{"policy_id", "p-1"}};
    request.fulfillmentType = u"pickup"_s;
    request.pickupLocationId = u"loc-2"_s;
    request.pickupAt = QDateTime(QDate(2026, 12, 20), QTime(9, 30));
    request.totalShipping = Money::fromReal(5);
    request.shippingLines = {SelectedShippingMethod::fromJson(
        {{"title", "Post"}, {"price", 5.0}, {"code", "standard"}, {"source", "rate"}})};
    request.shippingAddress = CustomerAddress::fromJson({{"city", "Male"}});
    request.billingAddress = CustomerAddress::fromJson({{"city", "Hulhumale"}});

    await(repository()->createOrder(request));
    const Json body = retail.lastRequest().json();
    EXPECT_EQ(orderRepoKeys(body), (QStringList{"line_items",
                                                "source_name",
                                                "financial_status",
                                                "fulfilled",
                                                "send_receipt",
                                                "customer_id",
                                                "email",
                                                "phone",
                                                "transactions",
                                                "discount_codes",
                                                "manual_discount",
                                                "skip_automatic_discounts",
                                                "loyalty_redemption_ids",
                                                "note",
                                                "staff_id",
                                                "pos_session_id",
                                                "location_id",
                                                "tip_amount",
                                                "gateway",
                                                "note_attributes",
                                                "insurance",
                                                "fulfillment_type",
                                                "pickup_location_id",
                                                "pickup_at",
                                                "total_shipping",
                                                "shipping_lines",
                                                "shipping_address",
                                                "billing_address"}));
    EXPECT_EQ(fieldOf(body, "source_name"), "web");
    EXPECT_EQ(fieldOf(body, "pickup_at"), "2026-12-20T09:30:00.000");
    EXPECT_EQ(fieldOf(body, "staff_id"), 7);
    EXPECT_EQ(fieldOf(fieldOf(body, "shipping_address"), "city"), "Male");
}

// A 2xx the till cannot read may carry an order the server made: uncertain, never refused.
// The server's readable word that it made none stays a refusal.
TEST_F(OrderRepositoryTest, AnUnreadableAnswerToACreateIsUncertain)
{
    struct Case {
        const char *name;
        FakeResponse answer;
        bool uncertain;
    };
    const Case cases[] = {
        {"captive portal", FakeResponse::raw(200, "<html><body>Sign in</body></html>", "text/html"),
         true},
        {"cut-off body",
         FakeResponse::raw(201, R"({"data":{"id":"o-1","order_num)", "application/json"), true},
        {"wrong content type", FakeResponse::raw(201, R"({"data":{"id":"o-1"}})", "text/plain"),
         true},
        {"no body", FakeResponse::empty(204), true},
        {"data a list", FakeResponse::json(201, {{"data", Json::array()}}), true},
        {"record of the wrong shape", FakeResponse::json(201, {{"data", {{"line_items", "x"}}}}),
         true},
        {"readable refusal", FakeResponse::json(200, {{"message", "Register closed"}}), false},
    };
    for (const Case &c : cases) {
        retail.on("POST", kOrderRepoOrders, c.answer);
        CreateOrderRequest request = minimalSale();
        request.idempotencyKey = newIdempotencyKey();
        const std::exception_ptr failure = failureOf(repository()->createOrder(request));
        ASSERT_NE(failure, nullptr) << c.name;
        EXPECT_EQ(isUncertainOutcome(failure), c.uncertain) << c.name;
        if (!c.uncertain) {
            EXPECT_EQ(userMessage(failure), u"Register closed"_s) << c.name;
        }
    }
}

TEST_F(OrderRepositoryTest, RetriedWritesCarryTheSameIdempotencyKey)
{
    retail.onSequence("POST", kOrderRepoOrders,
                      {FakeResponse::json(503, {{"message", "busy"}}),
                       FakeResponse::json(201, orderRepoAnswer())});
    CreateOrderRequest request = minimalSale();
    request.idempotencyKey = newIdempotencyKey();
    EXPECT_TRUE(isUncertainOutcome(failureOf(repository()->createOrder(request))));
    await(repository()->createOrder(request));

    const QList<RecordedRequest> sent = retail.requests("POST", kOrderRepoOrders);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(sent[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
    EXPECT_EQ(sent[0].body, sent[1].body);

    retail.onJson("POST", u"/api/v1/orders/:id/mark-paid"_s, orderRepoAnswer(), 200);
    await(repository()->markOrderPaid(u"o-1"_s, u"cash"_s, u""_s, u"pay-1"_s));
    EXPECT_EQ(retail.lastRequest().header("Idempotency-Key"), "pay-1");
    EXPECT_EQ(retail.lastRequest().json(), (Json{{"gateway", "cash"}}));
}

TEST_F(OrderRepositoryTest, MissingDataRaisesTheServersMessageOrTheOperationsSentence)
{
    retail.onJson("POST", u"/api/v1/orders/:id/cancel"_s, {{"message", "Already shipped"}});
    const auto withMessage = failureOf(repository()->cancelOrder(u"o-1"_s, std::nullopt));
    EXPECT_EQ(userMessage(withMessage), "Already shipped");
    EXPECT_EQ(retail.lastRequest().json(), Json::object());

    retail.onJson("POST", u"/api/v1/orders/:id/cancel"_s, Json::object());
    EXPECT_EQ(userMessage(failureOf(repository()->cancelOrder(u"o-1"_s, u"Lost"_s))),
              "Failed to cancel order");
    EXPECT_EQ(retail.lastRequest().json(), (Json{{"reason", "Lost"}}));

    retail.onJson("GET", kOrderRepoOrder, Json::object());
    EXPECT_FALSE(await(repository()->getOrder(u"o-1"_s)));
    retail.onJson("GET", kOrderRepoOrders, {{"meta", {{"page", 1}}}});
    EXPECT_TRUE(await(repository()->getOrders(20)).isEmpty());
}

TEST_F(OrderRepositoryTest, OrderListQuery)
{
    retail.onJson("GET", kOrderRepoOrders, {{"data", {{{"id", "a"}}, {{"id", "b"}}}}});
    const QDateTime from(QDate(2026, 12, 1), QTime(0, 0));
    OrderListFilters filters;
    filters.page = 3;
    filters.search = u""_s;
    filters.financialStatus = u""_s;
    filters.excludePos = true;
    filters.processedAtMin = from;
    filters.posSessionId = u"s-1"_s;
    const QList<OrderModel> orders = await(repository()->getOrders(25, filters));
    ASSERT_EQ(orders.size(), 2);
    EXPECT_EQ(orders[1].id(), "b");

    const RecordedRequest sent = retail.lastRequest();
    EXPECT_EQ(sent.queryValue(u"page"_s), "3");
    EXPECT_EQ(sent.queryValue(u"per_page"_s), "25");
    EXPECT_FALSE(sent.hasQueryItem(u"q"_s));
    EXPECT_TRUE(sent.hasQueryItem(u"financial_status"_s));
    EXPECT_EQ(sent.queryValue(u"financial_status"_s), "");
    EXPECT_EQ(sent.queryValue(u"exclude_pos"_s), "true");
    EXPECT_EQ(sent.queryValue(u"pos_session_id"_s), "s-1");
    EXPECT_EQ(sent.queryValue(u"processed_at_min"_s), toLocalIso8601(from));
    EXPECT_FALSE(sent.hasQueryItem(u"processed_at_max"_s));
}

TEST_F(OrderRepositoryTest, DetailCorrectionsSendTheCurrentValuesTheServerMustHold)
{
    const OrderModel order = OrderModel::fromJson(
        {{"id", "o-1"},
         {"email", "old@shop.mv"},
         {"updated_at", "2026-12-01T08:00:00.654321Z"},
         {"shipping_address",
          {{"id", 5}, {"first_name", "Ana"}, {"city", "Male"}, {"is_default", true}}}});
    retail.onJson("PUT", kOrderRepoOrder, orderRepoAnswer());
    await(repository()->updateOrderDetails(order, {{"shipping_address", {{"city", "Addu"}}}},
                                           u"Typo"_s));
    const Json body = retail.lastRequest().json();
    EXPECT_EQ(orderRepoKeys(body), (QStringList{"shipping_address", "reason", "expected_updated_at",
                                                "expected_values"}));
    EXPECT_EQ(fieldOf(body, "shipping_address"), (Json{{"city", "Addu"}}));
    EXPECT_EQ(fieldOf(body, "expected_updated_at"), "2026-12-01T08:00:00.654321Z");
    const Json expected = fieldOf(fieldOf(body, "expected_values"), "shipping_address");
    EXPECT_EQ(orderRepoKeys(expected), OrderRepository::expectedAddressKeys());
    EXPECT_EQ(fieldOf(expected, "city"), "Male");
    EXPECT_TRUE(fieldOf(expected, "zip").is_null());
    EXPECT_EQ(orderRepoKeys(fieldOf(body, "expected_values")), (QStringList{"shipping_address"}));

    // Anything but contact, note and addresses is refused before a request exists.
    retail.clearRequests();
    try {
        await(repository()->updateOrderDetails(order, {{"tags", {"vip"}}}, u"x"_s));
        ADD_FAILURE() << "tags were accepted";
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "Only contact, note and address corrections are supported.");
    }
    EXPECT_TRUE(retail.requests().isEmpty());

    // Without a known update time there is nothing to check against.
    const OrderModel unknown = OrderModel::fromJson({{"id", "o-2"}});
    await(repository()->updateOrderDetails(unknown, {{"email", "new@shop.mv"}}, u"x"_s));
    EXPECT_FALSE(retail.lastRequest().json().contains("expected_updated_at"));
    EXPECT_TRUE(retail.lastRequest().json()["expected_values"]["email"].is_null());

    retail.onJson("PATCH", u"/api/v1/orders/:id/fulfillment-location"_s, orderRepoAnswer());
    await(repository()->changeFulfillmentLocation(unknown, {u"l-1"_s}, u"loc-2"_s,
                                                  u"Fulfillment reassigned to North"_s));
    EXPECT_EQ(retail.lastRequest().json(), (Json{{"line_item_ids", {"l-1"}},
                                                 {"location_id", "loc-2"},
                                                 {"reason", "Fulfillment reassigned to North"}}));
}

TEST_F(OrderRepositoryTest, CommitRepeatsThePreviewedBodyWithTokenAndKey)
{
    retail.onJson("POST", u"/api/v1/orders/:id/adjustments/preview"_s,
                  {{"data", {{"preview_token", "t-1"}, {"amount_due", 4}}}});
    retail.onJson("POST", u"/api/v1/orders/:id/adjustments"_s, {{"data", {{"refund_due", 0}}}});
    const Json body = {{"mode", "amend"}, {"reason", "Wrong size"}, {"restock", true}};
    const Json preview = await(repository()->previewAdjustment(u"o-1"_s, body));
    EXPECT_EQ(fieldOf(preview, "preview_token"), "t-1");
    EXPECT_EQ(retail.lastRequest().json(), body);

    await(repository()->commitAdjustment(u"o-1"_s, body, u"key-1"_s, u"t-1"_s));
    EXPECT_FALSE(body.contains("preview_token"));
    EXPECT_FALSE(body.contains("idempotency_key"));
    Json committed = body;
    committed["preview_token"] = "t-1";
    committed["idempotency_key"] = "key-1";
    EXPECT_EQ(retail.lastRequest().json(), committed);

    // A commit whose answer has no result object fails rather than passing as done.
    retail.onJson("POST", u"/api/v1/orders/:id/adjustments/credit"_s, {{"message", "ok"}});
    EXPECT_TRUE(failureOf(repository()->settleExcessPayment(u"o-1"_s, u"k"_s, u"store_credit"_s)));
    EXPECT_EQ(retail.lastRequest().json(),
              (Json{{"idempotency_key", "k"}, {"method", "store_credit"}}));
}

TEST_F(OrderRepositoryTest, InvoiceBytesPassThroughUnchanged)
{
    const QByteArray pdf = QByteArrayLiteral("%PDF-1.7\n\xff\xfe\x00\x01 binary");
    retail.on("GET", u"/api/v1/orders/:id/invoice"_s,
              FakeResponse::raw(200, pdf, "application/pdf"));
    EXPECT_EQ(await(repository()->downloadInvoice(u"o-1"_s)), pdf);
}

TEST_F(OrderRepositoryTest, TimelineEventsReadTheirFallbacks)
{
    retail.onJson("GET", u"/api/v1/orders/:id/events"_s,
                  {{"data",
                    {{{"id", 1},
                      {"type", "in_transit"},
                      {"is_customer_visible", nullptr},
                      {"metadata", {{"tracking_number", 123}, {"carrier", "DHL"}}},
                      {"occurred_at", ""},
                      {"created_at", "2026-12-01T08:00:00Z"},
                      {"user", "system"},
                      {"actor", {{"name", "Sam"}}}},
                     {{"id", "e-2"}, {"type", "note_added"}, {"is_customer_visible", false}}}}});
    const QList<OrderEventModel> events = await(repository()->getOrderEvents(u"o-1"_s));
    EXPECT_EQ(retail.lastRequest().queryValue(u"include_internal"_s), "1");
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].id(), "1");
    EXPECT_EQ(events[0].trackingNumber(), "123");
    EXPECT_EQ(events[0].carrier(), "DHL");
    EXPECT_TRUE(events[0].isCustomerVisible());
    EXPECT_EQ(events[0].occurredAt(), QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC));
    EXPECT_EQ(events[0].actorName(), "Sam");
    EXPECT_FALSE(events[1].isCustomerVisible());

    retail.onJson("GET", u"/api/v1/orders/:id/events"_s, {{"data", {{{"title", 5}}}}});
    EXPECT_TRUE(failureOf(repository()->getOrderEvents(u"o-1"_s)));

    retail.onJson("POST", u"/api/v1/orders/:id/events"_s, Json::object());
    OrderEventInput input;
    input.trackingNumber = u""_s;
    EXPECT_EQ(userMessage(failureOf(repository()->addOrderEvent(u"o-1"_s, input, u"ev-1"_s))),
              "Failed to add event");
    EXPECT_EQ(retail.lastRequest().header("Idempotency-Key"), "ev-1");
    EXPECT_EQ(QString::fromUtf8(retail.lastRequest().body),
              uR"({"type":"in_transit","tracking_number":"","is_customer_visible":true,)"
              uR"("notify_customer":true})"_s);
}

TEST_F(OrderRepositoryTest, FulfilmentsAndTheirBodies)
{
    retail.onJson("GET", u"/api/v1/orders/:id/fulfillments"_s,
                  {{"data", {{{"id", 1}, {"status", "SUCCESS"}}, {{"id", 2}}}}});
    const QList<FulfillmentModel> list = await(repository()->getFulfillments(u"o-1"_s));
    ASSERT_EQ(list.size(), 2);
    EXPECT_TRUE(list[0].isSuccess());
    EXPECT_EQ(list[1].status(), "open");
    EXPECT_FALSE(list[1].isSuccess() || list[1].isCancelled());
    EXPECT_FALSE(list[1].notifyCustomer());

    retail.onJson("POST", u"/api/v1/orders/:id/fulfillments"_s,
                  {{"data", {{"id", 3}, {"notify_customer", true}}}});
    FulfillmentInput input;
    input.trackingNumber = u"TN1"_s;
    const FulfillmentModel created =
        await(repository()->createFulfillment(u"o-1"_s, input, u"ful-1"_s));
    EXPECT_TRUE(created.notifyCustomer());
    EXPECT_EQ(retail.lastRequest().json(),
              (Json{{"tracking_number", "TN1"}, {"notify_customer", true}}));
    EXPECT_EQ(retail.lastRequest().header("Idempotency-Key"), "ful-1");

    retail.onJson("PATCH", u"/api/v1/orders/:id/fulfillments/:fid"_s, {{"data", {{"id", 3}}}});
    await(repository()->updateFulfillment(u"o-1"_s, u"3"_s, std::nullopt, u"TN2"_s, std::nullopt));
    EXPECT_EQ(retail.lastRequest().json(), (Json{{"tracking_number", "TN2"}}));
    EXPECT_EQ(retail.lastRequest().path, "/api/v1/orders/o-1/fulfillments/3");
}

TEST_F(OrderRepositoryTest, RefundPreviewAndRefundBodies)
{
    retail.onJson("POST", u"/api/v1/orders/:id/refund/preview"_s,
                  {{"data", {{"amount", "25.50"}}}});
    const QList<RefundLineItem> lines{{u"l-1"_s, 2, true}};
    EXPECT_EQ(await(repository()->previewRefundCents(u"o-1"_s, lines)), 2550);
    EXPECT_EQ(retail.lastRequest().json(),
              (Json{{"line_items", {{{"line_item_id", "l-1"}, {"quantity", 2}}}}}));
    await(repository()->previewRefundCents(u"o-1"_s, std::nullopt));
    EXPECT_EQ(retail.lastRequest().json(), Json::object());
    // No number, a negative one or one beyond the shop's range is no price of a refund.
    for (const Json &amount : {Json("x"), Json(-1), Json("1000000000.01"), Json(nullptr)}) {
        SCOPED_TRACE(amount.dump());
        retail.onJson("POST", u"/api/v1/orders/:id/refund/preview"_s,
                      {{"data", {{"amount", amount}}}});
        EXPECT_TRUE(failureOf(repository()->previewRefundCents(u"o-1"_s, std::nullopt)));
    }

    retail.onJson("POST", u"/api/v1/orders/:id/refund"_s,
                  {{"data", {{"order", {{"id", "inner"}}}, {"refund", {{"id", "r"}}}}}});
    const OrderModel inner = await(repository()->refundOrder({.orderId = u"o-1"_s,
                                                              .lines = lines,
                                                              .reason = u"Damaged"_s,
                                                              .restock = false,
                                                              .amount = Money::fromCents(2550),
                                                              .idempotencyKey = u"ref-1"_s}));
    EXPECT_EQ(inner.id(), "inner");
    EXPECT_EQ(QString::fromUtf8(retail.lastRequest().body),
              uR"({"amount":25.5,"reason":"Damaged","line_items":[{"line_item_id":"l-1",)"
              uR"("quantity":2,"restock":true}],"restock":false})"_s);
    EXPECT_EQ(retail.lastRequest().header("Idempotency-Key"), "ref-1");

    retail.onJson("POST", u"/api/v1/orders/:id/refund"_s, orderRepoAnswer({{"id", "itself"}}));
    EXPECT_EQ(await(repository()->refundOrder({.orderId = u"o-1"_s,
                                               .amount = Money::fromCents(1000),
                                               .idempotencyKey = u"ref-2"_s}))
                  .id(),
              "itself");
    EXPECT_EQ(retail.lastRequest().json(), (Json{{"amount", 10.0}, {"restock", true}}));
}

TEST_F(OrderRepositoryTest, DemoOrdersAnswerARetriedSaleOnceAndRefundIt)
{
    registerDemoOrderRoutes(retail);
    CreateOrderRequest request = minimalSale();
    request.lineItems = {OrderLineItem{
        .variantId = u"101"_s, .quantity = std::int64_t{2}, .price = Money::fromCents(1000)}};
    request.idempotencyKey = u"demo-sale"_s;
    const OrderModel first = await(repository()->createOrder(request));
    const OrderModel again = await(repository()->createOrder(request));
    EXPECT_EQ(first.id(), again.id());
    // Booked once: the newest order, listed once.
    const QList<OrderModel> listed = await(repository()->getOrders(100));
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.first().id(), first.id());
    EXPECT_EQ(std::count_if(listed.cbegin(), listed.cend(),
                            [&](const OrderModel &order) { return order.id() == first.id(); }),
              1);

    const std::int64_t amount = await(repository()->previewRefundCents(first.id(), std::nullopt));
    EXPECT_EQ(amount, 2000);
    const OrderModel refunded =
        await(repository()->refundOrder({.orderId = first.id(),
                                         .amount = Money::fromCents(amount),
                                         .idempotencyKey = u"demo-refund"_s}));
    EXPECT_EQ(refunded.financialStatus(), "refunded");
}

TEST_F(OrderRepositoryTest, SignOutDropsTheRepositoryWithTheStoreScopedEntries)
{
    const auto before = repository();
    EXPECT_EQ(repository(), before);
    container.invalidateTagged(QString::fromLatin1(kStoreScopedTag));
    EXPECT_NE(repository(), before);
}

TEST_F(OrderRepositoryTest, SmallerOperationsSendTheirPathsAndBodies)
{
    retail.onJson("*", u"/api/v1/orders/:id/*"_s, orderRepoAnswer());
    retail.onJson("POST", u"/api/v1/pos/sync"_s, {{"data", {{"results", Json::array()}}}});
    const auto sent = [this] {
        const RecordedRequest last = retail.lastRequest();
        return std::pair{QString::fromUtf8(last.method) + u' ' + last.path,
                         QString::fromUtf8(last.body)};
    };
    using Sent = std::pair<QString, QString>;

    await(repository()->sendReceipt(u"o-1"_s, u""_s));
    EXPECT_EQ(sent(), (Sent{u"POST /api/v1/orders/o-1/send-receipt"_s, u"{}"_s}));
    await(repository()->sendReceipt(u"o-1"_s, u"a@b.c"_s));
    EXPECT_EQ(sent().second, uR"({"email":"a@b.c"})"_s);
    await(repository()->markReadyForPickup(u"o-1"_s));
    EXPECT_EQ(sent(), (Sent{u"POST /api/v1/orders/o-1/mark-ready-for-pickup"_s, u""_s}));
    await(repository()->markPickedUp(u"o-1"_s));
    EXPECT_EQ(sent().first, u"POST /api/v1/orders/o-1/mark-picked-up"_s);
    await(repository()->assignCustomer(u"o-1"_s, u"c-9"_s, true, false));
    EXPECT_EQ(
        sent().second,
        uR"({"customer_id":"c-9","sync_contact_from_customer":true,"award_loyalty":false})"_s);
    await(repository()->cancelFulfillment(u"o-1"_s, u"f/2"_s));
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/orders/o-1/fulfillments/f%2F2/cancel");
    await(repository()->previewExcessSettlement(u"o-1"_s));
    EXPECT_EQ(sent(), (Sent{u"POST /api/v1/orders/o-1/adjustments/settlement-preview"_s, u"{}"_s}));
    await(repository()->addDeliveryAddress(u"o-1"_s, {{"reason", "Moved"}}, u"k"_s, u"t"_s));
    EXPECT_EQ(sent(), (Sent{u"POST /api/v1/orders/o-1/delivery-address"_s,
                            uR"({"reason":"Moved","preview_token":"t","idempotency_key":"k"})"_s}));

    const auto api = container.read(orderApiProvider);
    await(api->syncOfflineOrders(Json::array({{{"offline_id", "off-1"}}})));
    EXPECT_EQ(sent(),
              (Sent{u"POST /api/v1/pos/sync"_s, uR"({"orders":[{"offline_id":"off-1"}]})"_s}));

    // An id that would name another resource is refused before anything is sent.
    retail.clearRequests();
    EXPECT_TRUE(failureOf(repository()->getOrder(u".."_s)));
    EXPECT_TRUE(retail.requests().isEmpty());
}
