// What a sale completed at the checkout carries, one money rule at a time: the order body on
// the loopback retail fake (credits, redemptions, discounts, fulfilment, insurance), the
// receipt's amount paid, the rows an offline sale leaves in a real SQLite file, and its
// e-receipt held back until the replay has delivered the sale.

#include "features/register/state/sale_submission.h"

#include "features/register/state/sale_checkout_fixture.h"
#include "support/money_reals.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "features/cart/state/tax_provider.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/utils/format/formatting.h"
#include "session/entries/pos_receipt_service_provider.h"
#include "session/selected_location_notifier.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const QString kOrderBodyOrders = u"/api/v1/orders"_s;
const QString kOrderBodyReceipts = u"/api/v1/orders/:id/pos-receipts"_s;
const char *const kOrderBodyCustomerUuid = "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b";

class OrderBodyUi final : public SaleSubmissionUi {
public:
    bool isShown() const override { return true; }
    QCoro::Task<bool> confirmOpenSession() override { co_return false; }
    void openRoute(QString) override {}
    QCoro::Task<> showOutcome(SaleOutcome outcome) override
    {
        outcomes << outcome;
        co_return;
    }
    void showNotice(QString, SaleNoticeTone) override {}

    QList<SaleOutcome> outcomes;
};

CustomerModel orderBodyCustomer()
{
    return CustomerModel::fromJson({{"id", kOrderBodyCustomerUuid}, {"first_name", "Aisha"}});
}

class OrderBodyTest : public SaleCheckoutFixture<OrderBodyUi> {
protected:
    OrderBodyTest()
    {
        container.overrideProvider(taxSummaryProvider, [this](Ref &) { return tax; });
        container.overrideProvider(selectedLocationIdProvider,
                                   [](Ref &) { return std::optional<QString>(u"loc-1"_s); });
        retail.onJson("GET", u"/api/v1/pos/sessions/current"_s, {{"data", openCashSession()}});
        retail.on("POST", kOrderBodyOrders, [this](const RecordedRequest &, const RouteParams &) {
            const std::string id = "5d1f0c2e-7a3b-4c9d-8e1f-00000000" + std::to_string(++orders);
            return FakeResponse::json(201, {{"data",
                                             {{"id", id},
                                              {"order_number", 1000 + orders},
                                              {"financial_status", "paid"},
                                              {"currency", "MVR"},
                                              {"line_items", Json::array()}}}});
        });
        await(container.notifier(cartProvider)->hydrated());
        openCheckout();
    }

    // A one-line cart whose checkout total is `totalCents`, nothing taxed.
    void sell(qint64 totalCents)
    {
        cart()->addItemDirectly(CartItem({.id = "l1",
                                          .variantId = "v1",
                                          .productId = "12",
                                          .title = "Tea",
                                          .priceCents = totalCents,
                                          .quantity = 1}));
        setTax(TaxSummary{.subtotalCents = totalCents, .totalCents = totalCents});
    }
    void setTax(TaxSummary summary)
    {
        tax = summary;
        container.invalidate(taxSummaryProvider);
        container.read(taxSummaryProvider);
    }
    std::shared_ptr<CartNotifier> cart() { return container.notifier(cartProvider); }
    void tender(SplitPaymentMethod method, const QString &amount)
    {
        model->selectMethod(method);
        model->setAmountText(amount);
    }
    // The amount due, by card, as the only tender.
    void completeByCard()
    {
        tender(SplitPaymentMethod::card, formatAmountCents(model->amountDueAfterCreditsCents()));
        ASSERT_TRUE(model->canCompleteSimple());
        await(submission->processSimplePayment());
    }
    // By card when something is left to pay after the credits, else by the credits alone.
    void completeByCardOrCredits()
    {
        if (model->amountDueAfterCreditsCents() > 0) {
            completeByCard();
            return;
        }
        ASSERT_TRUE(model->canComplete());
        await(submission->processPayment());
    }
    void goOffline(bool offline = true)
    {
        container.notifier(forcedOfflineModeProvider)->set(offline);
        container.read(connectivityServiceProvider)->setForcedOffline(offline);
    }
    // The body of the last order sent. Callers keep it mutable: a missing key then reads as
    // null and fails its check instead of aborting the program.
    Json lastOrder()
    {
        const QList<RecordedRequest> posts = retail.requests("POST", kOrderBodyOrders);
        EXPECT_FALSE(posts.isEmpty())
            << model->errorMessage().value_or(u"no banner"_s).toStdString();
        return posts.isEmpty() ? Json() : posts.back().json();
    }
    // The columns of the first row, joined by blanks.
    QString rowOf(const char *table, const char *columns, const char *where = "1")
    {
        const QString sql =
            u"SELECT "_s + QString::fromLatin1(columns).replace(u", "_s, u" || ' ' || "_s) +
            u" FROM "_s + QString::fromLatin1(table) + u" WHERE "_s + QString::fromLatin1(where);
        return await(container.read(databaseProvider)->run([sql](SqliteConnection &c) {
            const SqlValue value = c.queryValue(sql);
            return std::holds_alternative<QString>(value) ? std::get<QString>(value) : QString();
        }));
    }
    // A checkout of its own for each case: what one sale left in the model stays out of the next.
    void freshCheckout()
    {
        openCheckout();
        retail.clearRequests();
        ui->outcomes.clear();
    }

    TaxSummary tax;
    int orders = 0;
};

} // namespace

TEST_F(OrderBodyTest, AGiftCardIsTheFirstTransactionWhateverItsSize)
{
    struct Case {
        const char *amount;
        // Transactions after the gift card's.
        Json rest;
        const char *gateway;
    };
    const Case cases[] = {
        {"30.00", Json::parse(R"([{"kind":"sale","amount":70.0,"gateway":"card"}])"), "card"},
        {"1.00", Json::parse(R"([{"kind":"sale","amount":99.0,"gateway":"card"}])"), "card"},
        {"0.01", Json::parse(R"([{"kind":"sale","amount":99.99,"gateway":"card"}])"), "card"},
        // The card pays it all: no leg, and the order's gateway is the card's.
        {"100.00", Json::array(), "gift_card"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        freshCheckout();
        sell(10000);
        const double amount = QString::fromLatin1(c.amount).toDouble();
        model->setAppliedGiftCard(AppliedGiftCard{.code = u"GC-7781"_s,
                                                  .balance = Money::fromReal(150),
                                                  .amount = Money::fromReal(amount)});
        ASSERT_NO_FATAL_FAILURE(completeByCardOrCredits());
        Json body = lastOrder();
        Json expected = Json::array({{{"kind", "sale"},
                                      {"amount", amount},
                                      {"gateway", "gift_card"},
                                      {"reference", "GC-7781"}}});
        for (const Json &leg : c.rest)
            expected.push_back(leg);
        EXPECT_EQ(body["transactions"], expected);
        EXPECT_EQ(body["gateway"], c.gateway);
        EXPECT_EQ(body["financial_status"], "paid");
        ASSERT_EQ(ui->outcomes.size(), 1);
        // The card's part counts as paid.
        EXPECT_EQ(realOf(ui->outcomes.front().receipt->amountPaid()), 100.0);
        EXPECT_EQ(realOf(ui->outcomes.front().receipt->giftCardAmount()), amount);
    }
}

TEST_F(OrderBodyTest, AHeldLoyaltyRedemptionIsNamedInTheOrderAndConsumedByIt)
{
    struct Case {
        const char *name;
        double reward;
        std::optional<Json> transactions;
        const char *gateway;
    };
    const Case cases[] = {
        {"part of the sale", 5, Json::parse(R"([{"kind":"sale","amount":25.0,"gateway":"card"}])"),
         "card"},
        {"the whole sale", 30, std::nullopt, "loyalty"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshCheckout();
        sell(3000);
        model->setLoyaltyRedemption(
            LoyaltyRedemption{.id = u"rd-77"_s, .amountCents = toCents(c.reward)});
        ASSERT_NO_FATAL_FAILURE(completeByCardOrCredits());
        Json body = lastOrder();
        EXPECT_EQ(body["loyalty_redemption_ids"], Json::array({"rd-77"}));
        if (c.transactions)
            EXPECT_EQ(body["transactions"], *c.transactions);
        else
            EXPECT_FALSE(body.contains("transactions")) << body.dump();
        EXPECT_EQ(body["gateway"], c.gateway);
        EXPECT_FALSE(model->loyaltyRedemption());
    }
    // A sale without a redemption names none.
    freshCheckout();
    sell(3000);
    completeByCard();
    EXPECT_FALSE(lastOrder().contains("loyalty_redemption_ids"));
}

TEST_F(OrderBodyTest, TheAutomaticDiscountSwitchGoesWithOneSaleOnly)
{
    container.notifier(skipAutomaticDiscountsProvider)->set(true);
    sell(2000);
    completeByCard();
    EXPECT_EQ(lastOrder()["skip_automatic_discounts"], true);
    EXPECT_FALSE(container.read(skipAutomaticDiscountsProvider));

    sell(2000);
    completeByCard();
    EXPECT_FALSE(lastOrder().contains("skip_automatic_discounts"));
}

TEST_F(OrderBodyTest, AManualDiscountGoesAsItsAmountAndACodeAsItsCode)
{
    struct Case {
        const char *name;
        bool manual;
    };
    for (const Case &c : {Case{"manual", true}, Case{"code", false}}) {
        SCOPED_TRACE(c.name);
        freshCheckout();
        cart()->addItemDirectly(CartItem({.id = "l1",
                                          .variantId = "v1",
                                          .productId = "12",
                                          .title = "Tea",
                                          .priceCents = 5000,
                                          .quantity = 1}));
        if (c.manual)
            cart()->applyManualDiscount(u"MANUAL"_s, u"Damaged box"_s, Money::fromReal(7.5));
        else
            cart()->applyOrderDiscount(u"SAVE10"_s, Money::fromReal(7.5));
        setTax(TaxSummary{.subtotalCents = 4250, .totalCents = 4250});
        completeByCard();
        Json body = lastOrder();
        if (c.manual) {
            EXPECT_EQ(body["manual_discount"], 7.5);
            EXPECT_FALSE(body.contains("discount_codes")) << body.dump();
        } else {
            EXPECT_EQ(body["discount_codes"], Json::array({"SAVE10"}));
            EXPECT_FALSE(body.contains("manual_discount")) << body.dump();
        }
        EXPECT_EQ(body["transactions"][0]["amount"], 42.5);
    }
}

TEST_F(OrderBodyTest, OnlyASaleTakenAwayAtTheTillIsFulfilled)
{
    struct Case {
        const char *name;
        std::optional<QString> type;
        std::optional<Json> method;
        bool fulfilled;
        std::optional<std::string> pickupLocation;
    };
    const Json courier = {{"title", "Courier"},
                          {"price", 0},
                          {"code", "standard"},
                          {"source", "rate"},
                          {"ref_id", "r9"}};
    const Json counter = {{"title", "Counter"},
                          {"price", 0},
                          {"code", "pickup"},
                          {"source", "pickup"},
                          {"ref_id", "loc-9"}};
    const Case cases[] = {
        {"walk-in", std::nullopt, std::nullopt, true, std::nullopt},
        {"pickup at this store", u"pickup"_s, std::nullopt, false, "loc-1"},
        {"pickup at another store", u"pickup"_s, counter, false, "loc-9"},
        {"local delivery", u"local_delivery"_s, std::nullopt, false, std::nullopt},
        {"shipping", u"shipping"_s, std::nullopt, false, std::nullopt},
        {"a shipping method alone", std::nullopt, courier, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshCheckout();
        sell(2000);
        cart()->setFulfillmentType(c.type);
        if (c.method)
            cart()->setShippingMethod(SelectedShippingMethod::fromJson(*c.method));
        completeByCard();
        Json body = lastOrder();
        EXPECT_EQ(body["fulfilled"], c.fulfilled);
        if (c.pickupLocation)
            EXPECT_EQ(body["pickup_location_id"], *c.pickupLocation);
        else
            EXPECT_FALSE(body.contains("pickup_location_id")) << body.dump();
    }
}

TEST_F(OrderBodyTest, AnInsuredSaleTellsTheCoverItExpects)
{
    struct Case {
        const char *cover;
        double expected;
        std::optional<Json> transactions;
        const char *policyCustomer;
        bool policySent;
    };
    const Case cases[] = {
        {"40.50", 40.5, Json::parse(R"([{"kind":"sale","amount":59.5,"gateway":"card"}])"),
         kOrderBodyCustomerUuid, true},
        // Covered in full: nothing is taken at the till.
        {"100", 100, std::nullopt, kOrderBodyCustomerUuid, true},
        // A policy loaded for another customer stays out.
        {"0.01", 0.01, Json::parse(R"([{"kind":"sale","amount":99.99,"gateway":"card"}])"),
         "someone-else", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cover);
        freshCheckout();
        sell(10000);
        cart()->setCustomer(orderBodyCustomer());
        model->updateSections([&c](CheckoutModel::Sections &s) {
            s.insuranceEnabled = true;
            s.coverageAmountText = QString::fromLatin1(c.cover);
            s.payerName = u" Aasandha "_s;
            s.memberReference = u"M-9"_s;
            s.insurancePayerId = u"7"_s;
            s.insurancePolicyId = u"P1"_s;
            s.insurancePolicyCustomerId = QString::fromLatin1(c.policyCustomer);
        });
        if (model->amountDueAfterCreditsCents() > 0) {
            completeByCard();
        } else {
            tender(SplitPaymentMethod::card, u"0"_s);
            ASSERT_TRUE(model->canCompleteSimple());
            await(submission->processSimplePayment());
        }
        Json body = lastOrder();
        Json insurance = Json::object();
        if (c.policySent)
            insurance["policy_id"] = "P1";
        insurance["payer_id"] = "7";
        insurance["payer_name"] = "Aasandha";
        insurance["member_reference"] = "M-9";
        insurance["expected_amount"] = c.expected;
        EXPECT_EQ(body["insurance"], insurance);
        if (c.transactions)
            EXPECT_EQ(body["transactions"], *c.transactions);
        else
            EXPECT_FALSE(body.contains("transactions")) << body.dump();
    }
}

TEST_F(OrderBodyTest, ACreditSalesReceiptCountsOnlyWhatWasPaidAtTheTill)
{
    retail.onJson(
        "GET", u"/api/v1/customers/:id/credit"_s,
        {{"data", {{"credit_limit", 500}, {"credit_used", 100}, {"available_credit", 400}}}});
    struct Case {
        const char *name;
        double giftCard;
        double paid;
        double charged;
    };
    const Case cases[] = {
        {"all on account", 0, 0, 100},
        {"part by gift card", 20, 20, 80},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshCheckout();
        sell(10000);
        cart()->setCustomer(orderBodyCustomer());
        if (c.giftCard > 0)
            model->setAppliedGiftCard(AppliedGiftCard{.code = u"GC-1"_s,
                                                      .balance = Money::fromReal(50),
                                                      .amount = Money::fromReal(c.giftCard)});
        model->selectMethod(SplitPaymentMethod::credit);
        ASSERT_TRUE(model->canCompleteSimple());
        await(submission->processSimplePayment());
        EXPECT_EQ(lastOrder()["financial_status"], "on_credit");
        ASSERT_EQ(ui->outcomes.size(), 1)
            << model->errorMessage().value_or(QString()).toStdString();
        const ReceiptData &receipt = *ui->outcomes.front().receipt;
        EXPECT_EQ(realOf(receipt.amountPaid()), c.paid);
        EXPECT_EQ(realOf(receipt.creditAmount()), c.charged);
        EXPECT_FALSE(receipt.changeAmount());
    }
}

TEST_F(OrderBodyTest, AnOfflineSaleStoresItsTaxDiscountsAndDiscountedLines)
{
    await(container.read(databaseProvider)
              ->cacheDao()
              .set(cache_keys::currentSession,
                   QString::fromUtf8(json::dump(Json{{"id", "S1"},
                                                     {"opening_balance", "100.00"},
                                                     {"current_balance", "100.00"},
                                                     {"status", "open"}}))));
    goOffline();
    // 2 × 20.00 less 2.50 on the line, 10.00, and 5.00 off the order: 42.50, with 2.13 tax.
    cart()->addItemDirectly(CartItem({.id = "l1",
                                      .variantId = "v1",
                                      .productId = "12",
                                      .title = "Tea",
                                      .priceCents = 2000,
                                      .quantity = 2,
                                      .discountCents = 250}));
    cart()->addItemDirectly(CartItem({.id = "l2",
                                      .variantId = "v2",
                                      .productId = "13",
                                      .title = "Milk",
                                      .priceCents = 1000,
                                      .quantity = 1}));
    cart()->applyOrderDiscount(u"SAVE5"_s, Money::fromReal(5));
    setTax(TaxSummary{.subtotalCents = 4250, .taxCents = 213, .totalCents = 4463});
    tender(SplitPaymentMethod::cash, u"50"_s);
    ASSERT_TRUE(model->canCompleteSimple());
    await(submission->processSimplePayment());
    ASSERT_EQ(ui->outcomes.size(), 1) << model->errorMessage().value_or(QString()).toStdString();
    ASSERT_TRUE(ui->outcomes.front().isOffline);

    EXPECT_EQ(rowOf("orders", "subtotal_in_cents, discount_amount_in_cents, tax_amount_in_cents, "
                              "total_in_cents, paid_amount_in_cents, change_amount_in_cents"),
              u"5000 750 213 4463 5000 537"_s);
    const char *lineColumns = "subtotal_in_cents, discount_amount_in_cents, total_in_cents";
    EXPECT_EQ(rowOf("order_items", lineColumns, "sort_order = 0"), u"4000 250 3750"_s);
    EXPECT_EQ(rowOf("order_items", lineColumns, "sort_order = 1"), u"1000 0 1000"_s);
    const auto queued = await(outbox().getPendingByType(sync_queue::entityOrder));
    ASSERT_EQ(queued.size(), 1u);
    Json payload = json::parse(queued[0].payload());
    EXPECT_EQ(payload["tax_total"], 2.13);
    EXPECT_EQ(payload["discount_total"], 7.5);
    EXPECT_EQ(payload["total"], 44.63);
    EXPECT_EQ(payload["line_items"][0]["discount"], 2.5);
}

TEST_F(OrderBodyTest, AnOfflineSalesEReceiptWaitsUntilTheReplayDeliversTheSale)
{
    retail.onJson("POST", kOrderBodyReceipts,
                  {{"data", {{"status", "queued"}, {"id", "D1"}, {"last_error", nullptr}}}});
    goOffline();
    QStringList sales;
    for (int i = 0; i < 2; ++i) {
        sell(2000);
        tender(SplitPaymentMethod::card, u"20"_s);
        await(submission->processSimplePayment());
        ASSERT_EQ(ui->outcomes.size(), i + 1)
            << model->errorMessage().value_or(QString()).toStdString();
        const SaleOutcome &outcome = ui->outcomes.back();
        ASSERT_TRUE(outcome.isOffline);
        sales << outcome.orderId;
        // As the outcome dialog asks for it: the sale's local id, offline.
        const PosReceiptResult asked =
            await(container.read(posReceiptServiceProvider)
                      ->request(u"sms"_s, true, false, outcome.orderId, u"+9607771234"_s,
                                u"rk-"_s + sales.back()));
        EXPECT_EQ(asked.status(), PosReceiptResult::statusLocalQueued);
    }
    // The server refuses the first sale and takes the second.
    sync.refuse(sales[0], u"Variant is out of stock"_s);
    goOffline(false);
    engine();

    const QList<RecordedRequest> receipts = retail.requests("POST", kOrderBodyReceipts);
    ASSERT_EQ(receipts.size(), 1);
    const std::optional<qint64> delivered = sync.serverIdOf(sales[1]);
    ASSERT_TRUE(delivered);
    EXPECT_EQ(receipts[0].path, u"/api/v1/orders/%1/pos-receipts"_s.arg(*delivered));
    EXPECT_EQ(json::toQString(receipts[0].json()["request_key"]), u"rk-"_s + sales[1]);
    EXPECT_EQ(row(outboxIdOf(u"rk-"_s + sales[1])).status(), sync_queue::statusCompleted);
    // The refused sale's receipt waits for its sale, its attempts untouched.
    const SyncQueueData waiting = row(outboxIdOf(u"rk-"_s + sales[0]));
    EXPECT_EQ(waiting.status(), sync_queue::statusPending);
    EXPECT_EQ(waiting.attempts(), 0);
    EXPECT_TRUE(json::parse(waiting.payload())["order_id"].is_null());
}

} // namespace kelvra::test
