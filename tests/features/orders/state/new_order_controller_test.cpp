// The new order controller against a loopback backend on a fake clock: the preview 400 ms
// after the last change with only the latest answer applied, the totals with the store's tax,
// the order bodies compared whole with what the server received, the order the demo server
// books for them, the checks in their order, the matching of a typed address against the
// customer's, and a retried submission keeping its key until the server refuses it.

#include "features/customers/state/customer_crud_provider.h"
#include "features/orders/state/new_order_controller.h"

#include "foundation/utils/async/background_task.h"
#include "session/auth_state.h"
#include "session/selected_location_notifier.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kNewOrderPreviewPath = QStringLiteral("/api/v1/discounts/preview");
const QString kNewOrderCreatePath = QStringLiteral("/api/v1/orders");

NewOrderLine newOrderTestProduct(const QString &variantId, double price, bool taxable = false)
{
    NewOrderLine line;
    line.variantId = variantId;
    line.title = u"Product "_qs + variantId;
    line.sku = u"SKU-"_qs + variantId;
    line.priceCents = toCents(price);
    line.listPriceCents = line.priceCents;
    line.qty = 1;
    line.taxable = taxable;
    return line;
}

Json newOrderPreviewAnswer(double discount)
{
    return {
        {"data", {{"applications", Json::array()}, {"totals", {{"total_discount", discount}}}}}};
}

Json newOrderCreatedAnswer(double total = 100)
{
    return {
        {"data",
         {{"id", "o-9"}, {"order_number", 1009}, {"order_name", "#1009"}, {"total_price", total}}}};
}

CustomerModel newOrderTestCustomer(Json extra = Json::object())
{
    Json customer = {{"id", "c-1"},
                     {"first_name", "Mariyam"},
                     {"last_name", "Ali"},
                     {"email", "mariyam@example.mv"},
                     {"phone", "+9607771234"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        customer[it.key()] = it.value();
    return CustomerModel::fromJson(customer);
}

class NewOrderControllerTest : public BackendSessionFixture {
protected:
    NewOrderControllerTest()
        : auth(overrideAuth(container))
    {
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        container.overrideProvider(selectedLocationIdProvider,
                                   [](Ref &) { return std::optional<QString>(u"L1"_qs); });
        signIn({u"orders:create"_qs});
        retail.onJson("POST", kNewOrderPreviewPath, newOrderPreviewAnswer(0));
        retail.onJson("POST", kNewOrderCreatePath, newOrderCreatedAnswer());
    }

    void signIn(QStringList permissions)
    {
        auth->set(AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .user = UserModel({.id = "u-1", .name = "Hassan"}),
             .selectedStore = StoreModel({.id = "11", .name = "Demo", .currency = u"MVR"_qs}),
             .staff = StaffModel({.id = "4", .name = "Aisha", .role = "cashier"}),
             .permissions = std::move(permissions)}));
    }

    NewOrderController &controller()
    {
        if (!m_controller) {
            m_controller = std::make_unique<NewOrderController>(container, clock);
            m_controller->onMessage = [this](QString text) { messages << text; };
        }
        return *m_controller;
    }
    void closeController() { m_controller.reset(); }

    QList<RecordedRequest> previews() { return retail.requests("POST", kNewOrderPreviewPath); }
    QList<RecordedRequest> creates() { return retail.requests("POST", kNewOrderCreatePath); }
    void settlePreview()
    {
        clock.advance(400ms);
        EXPECT_TRUE(waitUntil([this] { return !controller().isPreviewLoading(); }, 5s));
        drainEvents();
    }
    // Submits and answers the body the server received.
    Json submitted()
    {
        const int before = creates().size();
        created = await(controller().submit());
        EXPECT_EQ(creates().size(), before + 1) << messages.join(u" | "_qs).toStdString();
        return creates().isEmpty() ? Json() : creates().last().json();
    }
    // A walk-in with a phone and one product line of 100.
    void walkInOf100()
    {
        controller().setPhone(u" +9607770000 "_qs);
        controller().addLine(newOrderTestProduct(u"v-1"_qs, 100));
    }

    std::shared_ptr<TestAuthNotifier> auth;
    QStringList messages;
    std::optional<NewOrderCreated> created;

private:
    std::unique_ptr<NewOrderController> m_controller;
};

} // namespace

TEST_F(NewOrderControllerTest, TypingACodeSendsOnePreview400msAfterTheLastKeyWithLineIdsByPosition)
{
    controller().addLine(newOrderCustomLine(u"Gift wrap"_qs, 500, 1));
    controller().addLine(newOrderTestProduct(u"v-a"_qs, 20));
    controller().addLine(newOrderTestProduct(u"v-b"_qs, 30));
    QString typed;
    for (QChar letter : u"SALE10"_qs) {
        typed += letter;
        controller().setDiscountCode(typed);
        clock.advance(150ms);
        drainEvents();
    }
    EXPECT_EQ(previews().size(), 0) << "still typing";
    clock.advance(249ms);
    drainEvents();
    EXPECT_EQ(previews().size(), 0);
    settlePreview();
    ASSERT_EQ(previews().size(), 1);
    const Json body = previews().first().json();
    EXPECT_EQ(fieldOf(body, "codes"), Json::array({"SALE10"}));
    EXPECT_EQ(fieldOf(body, "channel"), "pos");
    EXPECT_FALSE(body.contains("customer_id"));
    EXPECT_FALSE(body.contains("skip_automatic_discounts"));
    EXPECT_EQ(fieldOf(body, "items"), Json::parse(R"([
        {"line_id": "line-1", "variant_id": "v-a", "unit_price": 20.0, "quantity": 1.0},
        {"line_id": "line-2", "variant_id": "v-b", "unit_price": 30.0, "quantity": 1.0}])"));
}

TEST_F(NewOrderControllerTest, AnEarlierPreviewAnsweringLastIsDroppedAndTheBarStaysForTheLatest)
{
    retail.onSequence("POST", kNewOrderPreviewPath,
                      {FakeResponse::json(200, newOrderPreviewAnswer(7)).withDelay(2s),
                       FakeResponse::json(200, newOrderPreviewAnswer(3)).withDelay(500ms)});
    controller().addLine(newOrderTestProduct(u"v-a"_qs, 50));
    clock.advance(400ms);
    ASSERT_TRUE(waitUntil([this] { return previews().size() == 1; }));
    controller().setSkipAutomaticDiscounts(true);
    clock.advance(400ms);
    ASSERT_TRUE(waitUntil([this] { return previews().size() == 2; }));
    EXPECT_EQ(previews().last().json()["skip_automatic_discounts"], true);
    EXPECT_EQ(previews().last().json()["skip_automatic"], true);

    clock.advance(500ms);
    ASSERT_TRUE(waitUntil([this] { return !controller().isPreviewLoading(); }));
    EXPECT_EQ(controller().automaticDiscountCents(), 300);
    clock.advance(2s);
    // Checked only once the first preview has read its late answer and ended.
    ASSERT_TRUE(waitUntil(
        [this] { return retail.pendingResponses() == 0 && runningBackgroundTasks() == 0; }));
    EXPECT_EQ(controller().automaticDiscountCents(), 300) << "the first answer came last";
    EXPECT_EQ(controller().netTotalCents(), 4700);
}

TEST_F(NewOrderControllerTest, AFailedPreviewRemovesTheDiscountAndCustomLinesAloneAskNothing)
{
    retail.onSequence("POST", kNewOrderPreviewPath,
                      {FakeResponse::json(200, newOrderPreviewAnswer(4)),
                       FakeResponse::json(500, {{"message", "down"}})});
    controller().addLine(newOrderTestProduct(u"v-a"_qs, 40));
    settlePreview();
    EXPECT_EQ(controller().automaticDiscountCents(), 400);
    controller().setCustomer(newOrderTestCustomer());
    settlePreview();
    EXPECT_EQ(previews().last().json()["customer_id"], "c-1");
    EXPECT_EQ(controller().automaticDiscountCents(), 0);
    EXPECT_TRUE(messages.isEmpty());
    controller().clearCustomer();
    settlePreview();
    EXPECT_FALSE(previews().last().json().contains("customer_id"));

    controller().removeLine(0);
    controller().addLine(newOrderCustomLine(u"Alteration"_qs, 3000, 1));
    controller().setManualDiscountText(u"50"_qs);
    const int asked = previews().size();
    settlePreview();
    EXPECT_EQ(previews().size(), asked);
    EXPECT_EQ(controller().manualDiscountCents(), 3000) << "capped at the subtotal";
    EXPECT_EQ(controller().netTotalCents(), 0);
    for (const QString &none : {u"0"_qs, u"."_qs, u"abc"_qs}) {
        controller().setManualDiscountText(none);
        EXPECT_EQ(controller().manualDiscountCents(), 0) << none.toStdString();
    }
    EXPECT_EQ(controller().submitLabel(), u"Create order  ·  MVR 30.00"_qs);
}

TEST_F(NewOrderControllerTest, TheChecksRunInOrderAndNameTheFirstThingMissing)
{
    const auto firstMessage = [this] {
        messages.clear();
        EXPECT_FALSE(await(controller().submit()));
        return messages.value(0);
    };
    EXPECT_EQ(firstMessage(), u"Add at least one line item."_qs);
    controller().addLine(newOrderTestProduct(u"v-1"_qs, 100));
    EXPECT_EQ(firstMessage(), u"Add a customer or a phone / email so we can reach them."_qs);
    controller().setEmail(u"a@b.mv"_qs);
    controller().setFulfilment(NewOrderFulfilment::shipping);
    EXPECT_EQ(firstMessage(), u"Add a shipping address or switch fulfilment method."_qs);
    controller().setFulfilment(NewOrderFulfilment::pickup);
    EXPECT_EQ(firstMessage(), u"Choose a pickup location."_qs);
    controller().setPickupLocation(u"L1"_qs);
    controller().setPaymentMode(NewOrderPayment::card);
    EXPECT_EQ(controller().amountText(), u"100.00"_qs) << "filled with the total";
    controller().setAmountText(u"0"_qs);
    EXPECT_EQ(firstMessage(), u"Enter the amount received."_qs);
    controller().setAmountText(u"100.01"_qs);
    EXPECT_EQ(firstMessage(), u"Amount received cannot exceed the order total."_qs);
    controller().setPaymentMode(NewOrderPayment::bankTransfer);
    EXPECT_EQ(firstMessage(), u"Amount received cannot exceed the order total."_qs);
    EXPECT_EQ(controller().amountText(), u"100.01"_qs) << "a typed amount stays";
    EXPECT_TRUE(creates().isEmpty());
}

TEST_F(NewOrderControllerTest, AManualDiscountThatDoesNotReadStopsTheOrderInsteadOfGoingAsNone)
{
    walkInOf100();
    const struct {
        const char *typed;
        const char *refusal;
    } refused[] = {
        {"1.2.3", "Manual discount: Enter a number."},
        {"..", "Manual discount: Enter a number."},
        {"1000000000.01", "Manual discount: Enter 1000000000 or less."},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.typed);
        controller().setManualDiscountText(QString::fromLatin1(c.typed));
        messages.clear();
        EXPECT_FALSE(await(controller().submit()));
        EXPECT_EQ(messages.value(0), QString::fromLatin1(c.refusal));
    }
    EXPECT_TRUE(creates().isEmpty());

    // Past the cent a typed figure rounds once, on the digits typed: 10.075 and 2.675 lie just
    // below their halves as doubles.
    controller().setManualDiscountText(u"10.075"_qs);
    controller().setPaymentMode(NewOrderPayment::card);
    controller().setAmountText(u"2.675"_qs);
    const Json body = submitted();
    EXPECT_EQ(fieldOf(body, "manual_discount"), 10.08);
    EXPECT_EQ(fieldOf(fieldOf(body, "transactions")[0], "amount"), 2.68);
    controller().setManualDiscountText(u"  "_qs);
    EXPECT_FALSE(submitted().contains("manual_discount")) << "a blank discount is none";
}

TEST_F(NewOrderControllerTest, UnpaidAndCashOnDeliveryBodiesAreSentWhole)
{
    walkInOf100();
    controller().addLine(newOrderCustomLine(u"Gift wrap"_qs, 250, 2));
    EXPECT_EQ(submitted(), Json::parse(R"({
        "line_items": [{"quantity": 1.0, "variant_id": "v-1"},
                       {"quantity": 2.0, "is_custom": true, "title": "Gift wrap",
                        "requires_shipping": true, "price": 2.5}],
        "source_name": "phone", "financial_status": "pending", "fulfilled": false,
        "send_receipt": true, "phone": "+9607770000", "location_id": "L1",
        "note_attributes": [{"name": "channel", "value": "Phone call"},
                            {"name": "captured_by", "value": "Hassan"}]})"));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->displayNumber, u"#1009"_qs);

    closeController();
    controller().setChannel(OrderSourceChannel::whatsapp);
    controller().setCustomer(newOrderTestCustomer({{"default_address",
                                                    {{"id", "a-1"},
                                                     {"address1", "Majeedhee Magu 1"},
                                                     {"city", "Male"},
                                                     {"country", "Maldives"},
                                                     {"country_code", "MV"},
                                                     {"province", nullptr}}}}));
    EXPECT_EQ(controller().fulfilment(), NewOrderFulfilment::shipping);
    EXPECT_EQ(controller().phone(), u"+9607771234"_qs);
    controller().addLine(newOrderTestProduct(u"v-1"_qs, 100));
    controller().setShippingMethod(SelectedShippingMethod::fromRate(ShippingRate::fromJson(
        {{"id", "rate-mv"}, {"name", "Standard delivery"}, {"calculated_price", 12.5}})));
    controller().setPaymentMode(NewOrderPayment::cod);
    controller().setSendConfirmation(false);
    EXPECT_EQ(submitted(), Json::parse(R"({
        "line_items": [{"quantity": 1.0, "variant_id": "v-1"}],
        "source_name": "whatsapp", "financial_status": "pending", "fulfilled": false,
        "send_receipt": false, "customer_id": "c-1", "email": "mariyam@example.mv",
        "phone": "+9607771234",
        "transactions": [{"kind": "sale", "amount": 112.5, "gateway": "cash_on_delivery",
                          "status": "pending", "message": "Awaiting payment on delivery"}],
        "location_id": "L1", "gateway": "cash_on_delivery",
        "note_attributes": [{"name": "channel", "value": "WhatsApp"},
                            {"name": "captured_by", "value": "Hassan"}],
        "fulfillment_type": "shipping", "total_shipping": 12.5,
        "shipping_lines": [{"title": "Standard delivery", "price": 12.5, "code": "standard",
                            "source": "rate", "ref_id": "rate-mv"}],
        "shipping_address": {"address1": "Majeedhee Magu 1", "city": "Male",
                             "country": "Maldives", "country_code": "MV"},
        "billing_address": {"address1": "Majeedhee Magu 1", "city": "Male",
                            "country": "Maldives", "country_code": "MV"}})"));
}

TEST_F(NewOrderControllerTest, ThePaymentStatusFollowsTheAmountInCentsAgainstTheTotalWithItsTax)
{
    registerDemoTaxRoutes(retail); // 7 % added to taxable lines
    struct Case {
        const char *name;
        NewOrderPayment mode;
        QString amount;
        bool taxable;
        const char *status;
        double recorded;
    };
    const Case cases[] = {
        {"a fraction of a cent short", NewOrderPayment::cash, u"99.9995"_qs, false, "paid", 100},
        {"a cent short", NewOrderPayment::cash, u"99.99"_qs, false, "partially_paid", 99.99},
        {"tendered above the total", NewOrderPayment::cash, u"150"_qs, false, "paid", 100},
        {"the taxed total in cash", NewOrderPayment::cash, u"107"_qs, true, "paid", 107},
        {"the price without its tax", NewOrderPayment::cash, u"100"_qs, true, "partially_paid",
         100},
        {"the taxed total by card", NewOrderPayment::card, u"107.00"_qs, true, "paid", 107},
    };
    for (const Case &c : cases) {
        closeController();
        controller().setPhone(u"7770000"_qs);
        controller().addLine(newOrderTestProduct(u"v-1"_qs, 100, c.taxable));
        ASSERT_TRUE(waitUntil([this] { return !controller().isTaxLoading(); }));
        EXPECT_EQ(controller().netTotalCents(), c.taxable ? 10700 : 10000) << c.name;
        controller().setPaymentMode(c.mode);
        EXPECT_EQ(controller().amountText(), c.taxable ? u"107.00"_qs : u"100.00"_qs) << c.name;
        controller().setAmountText(c.amount);
        const Json body = submitted();
        EXPECT_EQ(fieldOf(body, "financial_status"), c.status) << c.name;
        EXPECT_EQ(fieldOf(fieldOf(body, "transactions")[0], "amount"), c.recorded) << c.name;
        EXPECT_EQ(fieldOf(fieldOf(body, "transactions")[0], "gateway"),
                  c.mode == NewOrderPayment::cash ? "cash" : "card")
            << c.name;
    }
}

// 145.00 + 3 x 32.00 of taxable catalogue lines, 25.00 shipping and SAVE10: the server adds
// GST of 7 % on what the discount leaves, 216.90, so the order costs 257.08.
TEST_F(NewOrderControllerTest, TheTotalTakenHoldsTheStoresTaxAndTheServerBooksThatOrderPaid)
{
    registerDemoTaxRoutes(retail);
    registerDemoOrderRoutes(retail);
    const auto catalogueLine = [](const char *productId) {
        const ProductModel product =
            ProductModel::fromJson(demoCatalogueProduct(QString::fromLatin1(productId)));
        return newOrderProductLine(product, product.variants().first());
    };
    const auto enter = [&] {
        closeController();
        controller().setPhone(u"7771234"_qs);
        controller().addLine(catalogueLine("p-3"));
        controller().addLine(catalogueLine("p-2"));
        controller().setLineQty(1, 3);
        controller().setShippingMethod(SelectedShippingMethod::fromRate(ShippingRate::fromJson(
            {{"id", "rate-mv"}, {"name", "Island courier"}, {"calculated_price", 25.0}})));
        controller().setDiscountCode(u"SAVE10"_qs);
        settlePreview();
        ASSERT_TRUE(waitUntil([this] { return !controller().isTaxLoading(); }));
    };
    enter();
    EXPECT_EQ(controller().subtotalCents(), 24100);
    EXPECT_EQ(controller().automaticDiscountCents(), 2410);
    EXPECT_EQ(controller().taxCents(), 1518);
    EXPECT_EQ(controller().taxSummary().taxLabel, u"GST (7%)"_qs);
    EXPECT_EQ(controller().netTotalCents(), 25708);
    EXPECT_EQ(controller().submitLabel(), u"Create order  ·  MVR 257.08"_qs);
    controller().setPaymentMode(NewOrderPayment::card);
    EXPECT_EQ(controller().amountText(), u"257.08"_qs);
    Json body = submitted();
    EXPECT_EQ(fieldOf(body, "financial_status"), "paid");
    EXPECT_EQ(fieldOf(fieldOf(body, "transactions")[0], "amount"), 257.08);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->message, u"Order #1003 created. Total MVR 257.08."_qs);
    EXPECT_EQ(created->order.totalTaxCents(), 1518);
    EXPECT_EQ(created->order.totalPriceCents(), 25708);
    const QList<OrderModel> listed = await(container.read(orderRepositoryProvider)->getOrders(20));
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.first().id(), created->order.id()) << "newest first";
    EXPECT_EQ(listed.first().totalPriceCents(), 25708);
    EXPECT_EQ(listed.first().financialStatus(), u"paid"_qs);

    // Part of it by card leaves the rest due; cash above it gives change.
    enter();
    controller().setPaymentMode(NewOrderPayment::card);
    controller().setAmountText(u"200"_qs);
    body = submitted();
    EXPECT_EQ(fieldOf(body, "financial_status"), "partially_paid");
    ASSERT_TRUE(created);
    EXPECT_EQ(created->message,
              u"Order #1004 created. Total MVR 257.08. Balance due MVR 57.08."_qs);
    enter();
    controller().setPaymentMode(NewOrderPayment::cash);
    controller().setAmountText(u"300"_qs);
    body = submitted();
    EXPECT_EQ(fieldOf(body, "financial_status"), "paid");
    EXPECT_EQ(fieldOf(fieldOf(body, "transactions")[0], "amount"), 257.08);
    ASSERT_TRUE(created);
    EXPECT_EQ(
        created->message,
        u"Order #1005 created. Total MVR 257.08. Tendered MVR 300.00, Change due MVR 42.92."_qs);
}

TEST_F(NewOrderControllerTest, DiscountsPickupAndNoteFillTheirKeysAndAttributes)
{
    walkInOf100();
    controller().setManualDiscountText(u"12.5"_qs);
    controller().setDiscountCode(u" WELCOME10 "_qs);
    controller().setSkipAutomaticDiscounts(true);
    controller().setFulfilment(NewOrderFulfilment::pickup);
    controller().setPickupLocation(u"L2"_qs);
    controller().setPickupAt(QDateTime(QDate(2026, 12, 18), QTime(14, 30)));
    controller().setNote(u"  Ring the bell  "_qs);
    const Json body = submitted();
    EXPECT_EQ(fieldOf(body, "discount_codes"), Json::array({"WELCOME10"}));
    EXPECT_EQ(fieldOf(body, "manual_discount"), 12.5);
    EXPECT_EQ(fieldOf(body, "skip_automatic_discounts"), true);
    EXPECT_EQ(fieldOf(body, "note"), "Ring the bell\nPickup: Fri 18 Dec, 14:30");
    EXPECT_EQ(fieldOf(body, "fulfillment_type"), "pickup");
    EXPECT_EQ(fieldOf(body, "pickup_location_id"), "L2");
    EXPECT_EQ(fieldOf(body, "pickup_at"), "2026-12-18T14:30:00.000");
    EXPECT_EQ(fieldOf(body, "note_attributes"), Json::parse(R"([
        {"name": "channel", "value": "Phone call"},
        {"name": "manual_discount", "value": "12.50"},
        {"name": "captured_by", "value": "Hassan"}])"));
    EXPECT_FALSE(body.contains("billing_address")) << "same as a shipping address there is not";

    controller().setFulfilment(NewOrderFulfilment::undecided);
    controller().setNote(QString());
    const Json later = submitted();
    EXPECT_FALSE(later.contains("note")) << "the pickup line only belongs to a pickup";
    EXPECT_FALSE(later.contains("pickup_at"));
    EXPECT_FALSE(later.contains("pickup_location_id"));
}

TEST_F(NewOrderControllerTest, AnEditedCataloguePriceNeedsThePriceOverrideRightAndIsThenSent)
{
    walkInOf100();
    controller().setLinePrice(0, 8000);
    EXPECT_EQ(controller().lines()[0].priceCents, 10000) << "without the right the price is fixed";
    EXPECT_FALSE(submitted()["line_items"][0].contains("price"));

    signIn({u"orders:create"_qs, u"pos:price_override"_qs});
    controller().setLinePrice(0, 8000);
    controller().setLineQty(0, 0);
    EXPECT_EQ(controller().lines()[0].qty, 1) << "a quantity of 0 is ignored";
    EXPECT_EQ(controller().subtotalCents(), 8000);
    EXPECT_EQ(submitted()["line_items"][0],
              Json::parse(R"({"quantity": 1.0, "variant_id": "v-1", "price": 80.0})"));
}

TEST_F(NewOrderControllerTest, ATimedOutSubmissionIsRetriedWithTheSameKeyAndTheServerHoldsOneOrder)
{
    registerDemoOrderRoutes(retail);
    retail.onFilter("POST", kNewOrderCreatePath,
                    [calls = 0](const RecordedRequest &, const RouteParams &,
                                const FakeBackend::Next &next) mutable {
                        FakeResponse answer = next();
                        return ++calls == 1 ? answer.withDelay(120s) : answer;
                    });
    walkInOf100();
    auto first = controller().submit();
    ASSERT_TRUE(waitUntil([this] { return creates().size() == 1; }));
    EXPECT_TRUE(controller().isSubmitting());
    EXPECT_FALSE(controller().canSubmit());
    // The request's deadline is set on the clock once the send has gone out, which may be just
    // after the server saw it: move the clock on until the submission gives up.
    ASSERT_TRUE(waitUntil([this] {
        clock.advance(60s);
        return !controller().isSubmitting();
    }));
    EXPECT_FALSE(await(std::move(first)));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(u"Failed to create order: "_qs));
    EXPECT_FALSE(controller().isSubmitting());
    EXPECT_EQ(controller().lines().size(), 1) << "everything entered stays";

    created = await(controller().submit());
    ASSERT_TRUE(created);
    ASSERT_EQ(creates().size(), 2);
    EXPECT_EQ(creates()[0].header("Idempotency-Key"), creates()[1].header("Idempotency-Key"));
    EXPECT_EQ(creates()[0].header("Idempotency-Key"), controller().idempotencyKey().toUtf8());

    const auto listed = await(container.read(orderRepositoryProvider)->getOrders(250));
    int matching = 0;
    for (const OrderModel &order : listed)
        matching += order.displayOrderNumber() == created->displayNumber ? 1 : 0;
    EXPECT_EQ(matching, 1);
}

TEST_F(NewOrderControllerTest, ACertainRefusalTakesANewKeyAndAnUnknownOutcomeOrA429KeepsIt)
{
    struct Case {
        const char *name;
        FakeResponse first;
        bool renewed;
    };
    const Case cases[] = {
        {"a validation refusal", FakeResponse::json(422, {{"message", "Out of stock"}}), true},
        {"a bad request", FakeResponse::json(400, {{"message", "Bad line"}}), true},
        {"too many requests", FakeResponse::json(429, {{"message", "Slow down"}}), false},
        {"a server error", FakeResponse::json(503, {{"message", "Busy"}}), false},
        {"an unreadable answer", FakeResponse::raw(201, "<html>Sign in</html>", "text/html"),
         false},
    };
    for (const Case &c : cases) {
        retail.clearRequests();
        retail.onSequence("POST", kNewOrderCreatePath,
                          {c.first, FakeResponse::json(201, newOrderCreatedAnswer())});
        closeController();
        walkInOf100();
        EXPECT_FALSE(await(controller().submit())) << c.name;
        created = await(controller().submit());
        ASSERT_TRUE(created) << c.name;
        ASSERT_EQ(creates().size(), 2) << c.name;
        const QByteArray first = creates()[0].header("Idempotency-Key");
        const QByteArray second = creates()[1].header("Idempotency-Key");
        EXPECT_FALSE(first.isEmpty()) << c.name;
        EXPECT_EQ(first != second, c.renewed) << c.name;
        EXPECT_EQ(second, controller().idempotencyKey().toUtf8()) << c.name;
    }
}

TEST_F(NewOrderControllerTest, ATypedAddressTakesAnExactSavedMatchElseAsksAndMaySaveIt)
{
    const Json saved = {{"id", "a-7"},
                        {"address1", "Orchid Magu 4"},
                        {"city", "Male"},
                        {"country", "Maldives"},
                        {"zip", "20026"}};
    controller().setCustomer(newOrderTestCustomer({{"addresses", Json::array({saved})}}));
    int asked = 0;
    std::optional<bool> answer = false;
    controller().askSaveAddress = [&](CustomerModel customer) -> QCoro::Task<std::optional<bool>> {
        ++asked;
        EXPECT_EQ(customer.id(), u"c-1"_qs);
        co_return answer;
    };
    Json typed = saved;
    typed.erase("id");
    EXPECT_EQ(await(controller().resolveTypedAddress(CustomerAddress::fromJson(typed))).id(),
              u"a-7"_qs);
    EXPECT_EQ(asked, 0);

    typed["zip"] = "20027";
    const CustomerAddress differing = CustomerAddress::fromJson(typed);
    EXPECT_EQ(await(controller().resolveTypedAddress(differing)), differing);
    EXPECT_EQ(asked, 1);

    Json addressNew = typed;
    addressNew["id"] = "a-8";
    Json customerJson = newOrderTestCustomer().toJson();
    customerJson["addresses"] = Json::array({saved});
    // The server's record holds the address once it was posted.
    retail.on("GET", u"/api/v1/customers/c-1"_qs,
              [this, customerJson, addressNew](const RecordedRequest &, const RouteParams &) {
                  Json held = customerJson;
                  if (retail.count("POST", u"/api/v1/customers/c-1/addresses"_qs) > 0)
                      held["addresses"].push_back(addressNew);
                  return FakeResponse::json(200, {{"data", held}});
              });
    retail.onJson("POST", u"/api/v1/customers/c-1/addresses"_qs, {{"data", addressNew}}, 201);
    answer = true;
    const CustomerAddress kept = await(controller().resolveTypedAddress(differing));
    EXPECT_EQ(kept.id(), u"a-8"_qs);
    EXPECT_EQ(controller().customer()->addresses().size(), 2);
    const Json sent = retail.requests("POST", u"/api/v1/customers/c-1/addresses"_qs).last().json();
    EXPECT_EQ(sent.value("is_default", true), false);
    EXPECT_EQ(fieldOf(sent, "zip"), "20027");
    // The save goes through the customer screens' controller, which keeps the answer.
    const CustomerCrudState saving = container.read(customerCrudControllerProvider);
    EXPECT_EQ(saving.status, CustomerCrudStatus::idle);
    ASSERT_TRUE(saving.customer);
    EXPECT_EQ(saving.customer->addresses().size(), 2);

    retail.onJson("POST", u"/api/v1/customers/c-1/addresses"_qs, {{"message", "Nope"}}, 422);
    typed["zip"] = "20028";
    const CustomerAddress third = CustomerAddress::fromJson(typed);
    EXPECT_EQ(await(controller().resolveTypedAddress(third)), third);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().startsWith(u"Saved address failed: "_qs));
    EXPECT_EQ(container.read(customerCrudControllerProvider).status, CustomerCrudStatus::error);
    EXPECT_TRUE(container.read(customerCrudControllerProvider).error.has_value());
}

TEST_F(NewOrderControllerTest, FulfilmentAndOriginChangesKeepTheirNeighboursConsistent)
{
    const QList<LocationModel> locations{
        LocationModel::fromJson({{"id", "L1"}, {"name", "Male"}, {"pickup_enabled", true}}),
        LocationModel::fromJson({{"id", "L2"}, {"name", "Hulhumale"}, {"pickup_enabled", false}})};
    EXPECT_EQ(controller().offeredPayments().size(), 4);
    controller().setFulfilment(NewOrderFulfilment::shipping);
    ASSERT_EQ(controller().offeredPayments().size(), 5);
    controller().setShippingAddress(CustomerAddress::fromJson({{"address1", "X"}, {"city", "Y"}}));
    EXPECT_EQ(controller().shippingDestination(), std::nullopt);
    EXPECT_EQ(messages.value(0), u"Shipping address needs a country to quote rates."_qs);
    controller().setShippingMethod(SelectedShippingMethod::fromRate(
        ShippingRate::fromJson({{"id", "r"}, {"name", "Free"}, {"type", "free"}})));
    controller().setPaymentMode(NewOrderPayment::cod);
    controller().setFulfilment(NewOrderFulfilment::pickup, locations);
    EXPECT_EQ(controller().paymentMode(), NewOrderPayment::unpaid);
    EXPECT_FALSE(controller().shippingMethod());
    EXPECT_TRUE(controller().shippingAddress()) << "the address stays";
    EXPECT_EQ(controller().pickupLocationId(), u"L1"_qs);

    controller().addLine(newOrderTestProduct(u"v-1"_qs, 10));
    EXPECT_TRUE(controller().originChangeNeedsConfirmation(u"L2"_qs));
    EXPECT_FALSE(controller().originChangeNeedsConfirmation(u"L1"_qs));
    controller().setOriginLocation(u"L2"_qs);
    EXPECT_TRUE(controller().lines().isEmpty());
    EXPECT_EQ(controller().pickupLocationId(), u"L2"_qs);
    EXPECT_EQ(controller().orderLocationId(), u"L2"_qs);

    closeController();
    controller().setFulfilment(NewOrderFulfilment::pickup);
    EXPECT_FALSE(controller().pickupLocationId()) << "the list is not loaded";
    controller().setFulfilment(
        NewOrderFulfilment::pickup,
        QList<LocationModel>{LocationModel::fromJson({{"id", "L1"}, {"name", "Male"}})});
    EXPECT_FALSE(controller().pickupLocationId()) << "L1 takes no pickups there";
}
