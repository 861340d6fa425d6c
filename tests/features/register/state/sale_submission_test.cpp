// The sale leaving the checkout: the order body on the loopback retail fake, one request id
// per sale across retries, the cash session and credit checks, the refusals, the sale
// recorded in a real SQLite file when offline, and the receipt printed after the outcome.

#include "features/register/state/sale_submission.h"

#include "features/register/state/sale_checkout_fixture.h"
#include "support/money_reals.h"

#include "data/api/endpoints/order_api.h"
#include "data/api/request_failure.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/order_repository.h"
#include "data/repositories/session_repository.h"
#include "features/cart/state/discount_preview_provider.h"
#include "features/cart/state/tax_provider.h"
#include "features/register/state/sale_outcome.h"
#include "features/sessions/state/session_provider.h"
#include "features/settings/state/thermal_printer_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/utils/async/shared_result.h"
#include "foundation/utils/format/formatting.h"
#include "session/entries/customer_repository_provider.h"
#include "session/entries/session_repository_provider.h"
#include "session/selected_location_notifier.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const QString kSaleTestOrders = u"/api/v1/orders"_s;
const QString kSaleTestSession = u"/api/v1/pos/sessions/current"_s;
const char *const kSaleTestCustomerUuid = "0b7e3c1a-54d2-4f7e-9a4b-2c1d3e4f5a6b";

// What the checkout asked of the screen.
class SaleTestUi final : public SaleSubmissionUi {
public:
    bool isShown() const override { return shown; }
    QCoro::Task<bool> confirmOpenSession() override
    {
        ++openSessionAsked;
        co_return openSessionAnswer;
    }
    void openRoute(QString location) override { routes << location; }
    QCoro::Task<TransferAwaitResult> awaitTransfer(Money amount) override
    {
        transferAsked << amount.toText();
        co_return transferAnswer;
    }
    QCoro::Task<> matchTransfer(QString orderId, QString transferId) override
    {
        matched << orderId + u"/"_s + transferId;
        co_return;
    }
    QCoro::Task<> showOutcome(SaleOutcome outcome) override
    {
        outcomes << outcome;
        if (onOutcome)
            onOutcome(outcome);
        if (holdOutcome)
            co_await holdOutcome->wait();
    }
    void showNotice(QString text, SaleNoticeTone) override { notices << text; }

    bool shown = true;
    int openSessionAsked = 0;
    bool openSessionAnswer = true;
    QStringList routes;
    QStringList transferAsked;
    TransferAwaitResult transferAnswer;
    QStringList matched;
    QList<SaleOutcome> outcomes;
    std::function<void(const SaleOutcome &)> onOutcome;
    std::shared_ptr<SharedResult<void>> holdOutcome;
    QStringList notices;
};

// A receipt printer that accepts the connection and never reads.
class SaleSilentPrinter {
public:
    SaleSilentPrinter()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int small = 1024;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_fd, 1);
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~SaleSilentPrinter() { ::close(m_fd); }
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
};

Json saleTestOrderAnswer(int number)
{
    return {{"data",
             {{"id", "5d1f0c2e-7a3b-4c9d-8e1f-000000000" + std::to_string(number)},
              {"order_number", number},
              {"order_name", "#" + std::to_string(number)},
              {"financial_status", "paid"},
              {"currency", "MVR"},
              {"line_items", Json::array()}}}};
}

class SaleSubmissionTest : public SaleCheckoutFixture<SaleTestUi> {
protected:
    SaleSubmissionTest()
    {
        container.overrideProvider(taxSummaryProvider, [this](Ref &) { return tax; });
        container.overrideProvider(effectiveDiscountSummaryProvider,
                                   [](Ref &) { return EffectiveDiscountSummary{}; });
        display->open = true;
        answerSession(openCashSession("S1", 100));
        orderNumber = 1003;
        retail.on("POST", kSaleTestOrders, [this](const RecordedRequest &, const RouteParams &) {
            if (!orderAnswers.isEmpty())
                return orderAnswers.takeFirst();
            return FakeResponse::json(201, saleTestOrderAnswer(orderNumber++));
        });
        await(container.notifier(cartProvider)->hydrated());
        openCheckout();
    }

    void answerSession(Json session)
    {
        retail.onJson("GET", kSaleTestSession, {{"data", std::move(session)}});
    }
    // A cart whose checkout total is `totalCents`: one line at that price.
    void sell(qint64 totalCents, std::optional<CustomerModel> customer = std::nullopt)
    {
        auto cart = container.notifier(cartProvider);
        cart->addItemDirectly(CartItem({.id = "l1",
                                        .variantId = "v1",
                                        .productId = "12",
                                        .title = "Tea",
                                        .priceCents = totalCents,
                                        .quantity = 1}));
        if (customer)
            cart->setCustomer(customer);
        setTotal(totalCents);
    }
    void setTotal(qint64 totalCents)
    {
        tax = TaxSummary{.subtotalCents = totalCents, .totalCents = totalCents};
        container.invalidate(taxSummaryProvider);
        container.read(taxSummaryProvider);
    }
    void tender(SplitPaymentMethod method, const char *amount)
    {
        model->selectMethod(method);
        model->setAmountText(QString::fromLatin1(amount));
    }
    void addLeg(SplitPaymentMethod method, const char *amount)
    {
        model->setSplitMode(true);
        tender(method, amount);
        ASSERT_TRUE(model->canAddPayment()) << amount;
        model->addPayment();
    }
    void completeSimple() { await(submission->processSimplePayment()); }
    void complete() { await(submission->processPayment()); }
    void goOffline()
    {
        container.notifier(forcedOfflineModeProvider)->set(true);
        container.read(connectivityServiceProvider)->setForcedOffline(true);
    }
    QList<RecordedRequest> orderPosts() { return retail.requests("POST", kSaleTestOrders); }
    QStringList displayModes() const
    {
        QStringList modes;
        for (const FakeMultiWindowService::Sent &sent : display->sentMessages) {
            if (sent.method == u"setDisplayMode"_s)
                modes << json::toQString(sent.argument);
        }
        return modes;
    }
    std::int64_t count(const char *sql)
    {
        const QString text = QString::fromLatin1(sql);
        return await(container.read(databaseProvider)->run([text](SqliteConnection &c) {
            return std::get<std::int64_t>(c.queryValue(text));
        }));
    }

    TaxSummary tax;
    QList<FakeResponse> orderAnswers;
    int orderNumber = 0;
};

} // namespace

TEST_F(SaleSubmissionTest, ASplitSaleSendsItsLegsInOrderUnderOneKey)
{
    answerSession(openCashSession("offline_s1", 100));
    sell(10000);
    addLeg(SplitPaymentMethod::card, "60");
    addLeg(SplitPaymentMethod::cash, "40");
    ASSERT_TRUE(model->canComplete());
    const int sessionReads = retail.count("GET", kSaleTestSession);
    ui->onOutcome = [&](const SaleOutcome &) {
        // While the outcome is shown the cart is already empty and the session not yet read.
        EXPECT_TRUE(container.read(cartProvider).isEmpty());
        EXPECT_EQ(retail.count("GET", kSaleTestSession), sessionReads + 1);
    };
    complete();

    ASSERT_EQ(orderPosts().size(), 1);
    const RecordedRequest post = orderPosts().front();
    const Json body = post.json();
    EXPECT_EQ(fieldOf(body, "transactions"),
              Json::parse(R"([{"kind":"sale","amount":60.0,"gateway":"card"},)"
                          R"({"kind":"sale","amount":40.0,"gateway":"cash"}])"));
    EXPECT_EQ(fieldOf(body, "gateway"), "card");
    EXPECT_EQ(fieldOf(body, "financial_status"), "paid");
    EXPECT_EQ(fieldOf(body, "fulfilled"), true);
    EXPECT_FALSE(body.contains("pos_session_id")) << body.dump();
    EXPECT_FALSE(body.contains("customer_id"));
    EXPECT_EQ(fieldOf(body, "line_items"), Json::parse(R"([{"quantity":1,"variant_id":"v1"}])"));
    EXPECT_EQ(QString::fromUtf8(post.header("Idempotency-Key")).size(), 36);

    ASSERT_EQ(ui->outcomes.size(), 1);
    const SaleOutcome &outcome = ui->outcomes.front();
    EXPECT_EQ(outcome.orderNumber, u"#1003"_s);
    EXPECT_EQ(outcome.changeCents, 0);
    EXPECT_EQ(saleOutcomeView(outcome, ReceiptSettingsModel::fromJson(Json::object())).title,
              u"Payment Successful!"_s);
    EXPECT_TRUE(container.read(cartProvider).isEmpty());
    EXPECT_EQ(displayModes(), (QStringList{u"payment"_s, u"success"_s}));
    // The session is read again after the dialog because cash was taken.
    EXPECT_EQ(retail.count("GET", kSaleTestSession), sessionReads + 2);
    EXPECT_FALSE(submission->pendingRequestId());
    EXPECT_FALSE(model->errorMessage());
    EXPECT_FALSE(model->isProcessing());
}

TEST_F(SaleSubmissionTest, AnUncertainAnswerIsRetriedAsTheSameSale)
{
    orderAnswers << FakeResponse::json(504, {{"message", "Gateway Timeout"}});
    sell(10000);
    addLeg(SplitPaymentMethod::card, "60");
    addLeg(SplitPaymentMethod::cash, "40");
    complete();
    EXPECT_EQ(model->errorMessage(), kSaleUncertainOutcomeMessage);
    EXPECT_FALSE(container.read(cartProvider).isEmpty());
    EXPECT_EQ(model->splitPaymentState().payments().size(), 2);
    EXPECT_FALSE(model->isProcessing());
    EXPECT_TRUE(ui->outcomes.isEmpty());
    EXPECT_EQ(displayModes(), (QStringList{u"payment"_s, u"cart"_s}));

    complete();
    const QList<RecordedRequest> posts = orderPosts();
    ASSERT_EQ(posts.size(), 2);
    EXPECT_FALSE(posts[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
    EXPECT_EQ(posts[1].json(), posts[0].json());
    EXPECT_FALSE(model->errorMessage());
    ASSERT_EQ(ui->outcomes.size(), 1);
    EXPECT_TRUE(container.read(cartProvider).isEmpty());
    EXPECT_FALSE(submission->pendingRequestId());
}

// The server may have made the order behind an answer the till cannot read: the sale stays
// uncertain and its retry carries the same key.
TEST_F(SaleSubmissionTest, AnUnreadableAnswerLeavesTheSaleUncertainUnderItsKey)
{
    struct Case {
        const char *name;
        FakeResponse answer;
    };
    const Case cases[] = {
        {"captive portal",
         FakeResponse::raw(200, "<html><body>Sign in</body></html>", "text/html")},
        {"cut-off body", FakeResponse::raw(201, R"({"data":{"id":"5d1f)", "application/json")},
        {"wrong content type", FakeResponse::raw(201, R"({"data":{"id":"o"}})", "text/plain")},
    };
    for (const Case &c : cases) {
        retail.clearRequests();
        ui->outcomes.clear();
        orderAnswers << c.answer;
        sell(3000);
        tender(SplitPaymentMethod::card, "30");
        completeSimple();
        EXPECT_EQ(model->errorMessage(), kSaleUncertainOutcomeMessage) << c.name;
        EXPECT_FALSE(container.read(cartProvider).isEmpty()) << c.name;
        EXPECT_TRUE(ui->outcomes.isEmpty()) << c.name;

        completeSimple();
        const QList<RecordedRequest> posts = orderPosts();
        ASSERT_EQ(posts.size(), 2) << c.name;
        EXPECT_EQ(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key")) << c.name;
        EXPECT_EQ(ui->outcomes.size(), 1) << c.name;
        EXPECT_TRUE(container.read(cartProvider).isEmpty()) << c.name;
    }
}

TEST_F(SaleSubmissionTest, ARefusalOnTheDeviceKeepsTheUncertainSalesKey)
{
    orderAnswers << FakeResponse::json(504, {{"message", "Gateway Timeout"}});
    sell(5000);
    model->setAppliedStoreCredit(AppliedStoreCredit{
        .customerId = u"c1"_s, .balance = Money::fromReal(20), .amount = Money::fromReal(10)});
    tender(SplitPaymentMethod::card, "40");
    completeSimple();
    ASSERT_EQ(model->errorMessage(), kSaleUncertainOutcomeMessage);
    goOffline();
    completeSimple();
    EXPECT_EQ(model->errorMessage(),
              u"Gift card and store credit payments require an online connection."_s);
    container.notifier(forcedOfflineModeProvider)->set(false);
    container.read(connectivityServiceProvider)->setForcedOffline(false);
    completeSimple();
    const QList<RecordedRequest> posts = orderPosts();
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
    EXPECT_EQ(posts[1].json()["transactions"][0]["gateway"], "store_credit");
    EXPECT_EQ(ui->outcomes.size(), 1);
}

TEST_F(SaleSubmissionTest, AChangedSaleOrARefusalGetsANewKey)
{
    orderAnswers << FakeResponse::json(503, {{"message", "Unavailable"}})
                 << FakeResponse::json(422, {{"message", "Variant is out of stock"}});
    sell(5000);
    tender(SplitPaymentMethod::card, "50");
    completeSimple();
    EXPECT_EQ(model->errorMessage(), kSaleUncertainOutcomeMessage);
    // Another line: another sale.
    container.notifier(cartProvider)
        ->addItemDirectly(CartItem({.id = "l2",
                                    .variantId = "v2",
                                    .productId = "13",
                                    .title = "Milk",
                                    .priceCents = 2000,
                                    .quantity = 1}));
    setTotal(7000);
    tender(SplitPaymentMethod::card, "70");
    completeSimple();
    EXPECT_EQ(model->errorMessage(), u"Variant is out of stock"_s);
    // A refused sale was not recorded: its retry is a fresh request.
    completeSimple();
    const QList<RecordedRequest> posts = orderPosts();
    ASSERT_EQ(posts.size(), 3);
    EXPECT_NE(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
    EXPECT_NE(posts[2].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
    EXPECT_EQ(posts[2].json()["transactions"],
              Json::parse(R"([{"kind":"sale","amount":70.0,"gateway":"card"}])"));
    EXPECT_EQ(ui->outcomes.size(), 1);
}

TEST_F(SaleSubmissionTest, ChangeReachesReceiptAndOutcomeButNeverACardLeg)
{
    struct Case {
        SplitPaymentMethod method;
        const char *tendered;
        qint64 dueCents;
        double leg;
        std::optional<double> change;
        double paid;
        const char *changeDue;
    };
    const Case cases[] = {
        {SplitPaymentMethod::cash, "50", 4250, 42.5, 7.5, 50, "MVR 7.50"},
        {SplitPaymentMethod::card, "120", 10000, 100, std::nullopt, 100, nullptr},
        {SplitPaymentMethod::cash, "42.50", 4250, 42.5, std::nullopt, 42.5, nullptr},
    };
    for (const Case &c : cases) {
        ui->outcomes.clear();
        retail.clearRequests();
        sell(c.dueCents);
        tender(c.method, c.tendered);
        ASSERT_TRUE(model->canCompleteSimple()) << c.tendered;
        completeSimple();
        ASSERT_EQ(orderPosts().size(), 1)
            << c.tendered << " " << model->errorMessage().value_or(QString()).toStdString();
        const Json transactions = orderPosts().front().json()["transactions"];
        ASSERT_EQ(transactions.size(), 1u);
        EXPECT_EQ(fieldOf(transactions[0], "amount"), c.leg) << c.tendered;
        EXPECT_EQ(fieldOf(transactions[0], "gateway"),
                  c.method == SplitPaymentMethod::cash ? "cash" : "card");
        ASSERT_EQ(ui->outcomes.size(), 1);
        const SaleOutcome &outcome = ui->outcomes.front();
        ASSERT_TRUE(outcome.receipt);
        EXPECT_EQ(realOf(outcome.receipt->changeAmount()), c.change) << c.tendered;
        EXPECT_EQ(realOf(outcome.receipt->amountPaid()), c.paid);
        EXPECT_EQ(model->sections().lastReceipt, outcome.receipt);
        const SaleOutcomeView view =
            saleOutcomeView(outcome, ReceiptSettingsModel::fromJson(Json::object()));
        EXPECT_EQ(view.changeDue, c.changeDue
                                      ? std::optional<QString>(QString::fromLatin1(c.changeDue))
                                      : std::nullopt);
    }
}

// The server needs the gift card's code to charge the card; the request log never shows it,
// in the order sent or in the answer that repeats it. The card leg's own reference stays.
TEST_F(SaleSubmissionTest, AGiftCardsCodeReachesTheServerButNotTheRequestLog)
{
    const char *const code = "GC-7731-ABCD-9020";
    logEnabled = true;
    retail.on("POST", kSaleTestOrders, [code](const RecordedRequest &, const RouteParams &) {
        Json answer = saleTestOrderAnswer(1010);
        answer["data"]["transactions"] =
            Json::array({{{"gateway", "gift_card"}, {"amount", 30.0}, {"reference", code}}});
        return FakeResponse::json(201, answer);
    });
    sell(10000);
    model->setAppliedGiftCard(AppliedGiftCard{.code = QString::fromLatin1(code),
                                              .balance = Money::fromReal(50),
                                              .amount = Money::fromReal(30)});
    tender(SplitPaymentMethod::card, "70");
    model->setReferenceText(u"AUTH 552190"_s);
    LogCapture log("kelvra.HTTP");
    completeSimple();

    ASSERT_EQ(orderPosts().size(), 1) << model->errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(orderPosts().front().json()["transactions"],
              Json::parse(R"([{"kind":"sale","amount":30.0,"gateway":"gift_card",)"
                          R"("reference":"GC-7731-ABCD-9020"},)"
                          R"({"kind":"sale","amount":70.0,"gateway":"card",)"
                          R"("reference":"AUTH 552190"}])"));
    const QString logged = log.all();
    ASSERT_TRUE(logged.contains(u"│ REQUEST"_s)) << logged.toStdString();
    ASSERT_TRUE(logged.contains(u"│ RESPONSE"_s)) << logged.toStdString();
    EXPECT_FALSE(logged.contains(QString::fromLatin1(code))) << logged.toStdString();
    EXPECT_FALSE(logged.contains(u"ABCD-9020"_s));
    EXPECT_TRUE(logged.contains(u"\"gateway\": \"gift_card\""_s));
    EXPECT_TRUE(logged.contains(u"[REDACTED]"_s));
    EXPECT_TRUE(logged.contains(u"AUTH 552190"_s)) << "a terminal reference is no secret";
}

TEST_F(SaleSubmissionTest, TheOrderBodyCarriesEachKeyOnlyWhenItApplies)
{
    session->set(AuthState({.status = AuthStatus::staffLoggedIn,
                            .user = UserModel({.id = "u7", .name = "Mina"}),
                            .selectedStore = StoreModel({.id = "11", .name = "Mart"}),
                            .staff = StaffModel({.id = "42", .name = "Ali"}),
                            .selectedStoreBackend = StoreBackend::retail}));
    container.overrideProvider(selectedLocationIdProvider,
                               [](Ref &) { return std::optional<QString>(u"loc-1"_s); });
    const Json address = {
        {"id", "a1"},     {"first_name", "Aisha"}, {"address1", "Majeedhee Magu 4"},
        {"city", "Male"}, {"country", "Maldives"}, {"is_default", true}};
    const CustomerModel customer = CustomerModel::fromJson(
        {{"id", kSaleTestCustomerUuid}, {"first_name", "Aisha"}, {"default_address", address}});
    // The register has loaded the till session; a card sale does not load it itself.
    await(container.notifier(sessionProvider)->loadCurrentSession());
    sell(10000, customer);
    auto cart = container.notifier(cartProvider);
    cart->applyOrderDiscount(u"SAVE10"_s, Money::fromReal(10));
    cart->setFulfillmentType(u"shipping"_s);
    cart->setShippingMethod(SelectedShippingMethod::fromJson({{"title", "Courier"},
                                                              {"price", 15},
                                                              {"code", "standard"},
                                                              {"source", "rate"},
                                                              {"ref_id", "r9"}}));
    // 18 % of 33.33 is 5.9994: the tip is 6.00, and a card of the remaining amount settles it.
    model->setTip(5.9994, 18);
    tender(SplitPaymentMethod::card, "106.00");
    ASSERT_TRUE(model->canCompleteSimple());
    completeSimple();
    ASSERT_EQ(orderPosts().size(), 1) << model->errorMessage().value_or(QString()).toStdString();
    const Json body = orderPosts().front().json();
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"line_items", "source_name", "financial_status",
                                        "fulfilled", "send_receipt", "customer_id", "transactions",
                                        "discount_codes", "staff_id", "pos_session_id",
                                        "location_id", "tip_amount", "gateway", "fulfillment_type",
                                        "total_shipping", "shipping_lines", "shipping_address"}));
    EXPECT_EQ(fieldOf(body, "fulfilled"), false);
    EXPECT_EQ(fieldOf(body, "discount_codes"), Json::array({"SAVE10"}));
    EXPECT_EQ(fieldOf(body, "staff_id"), 42);
    EXPECT_EQ(fieldOf(body, "pos_session_id"), "S1");
    EXPECT_EQ(fieldOf(body, "location_id"), "loc-1");
    EXPECT_EQ(fieldOf(body, "tip_amount"), 6.0);
    EXPECT_EQ(fieldOf(body, "transactions"),
              Json::parse(R"([{"kind":"sale","amount":106.0,"gateway":"card"}])"));
    EXPECT_EQ(fieldOf(body, "total_shipping"), 15.0);
    EXPECT_EQ(fieldOf(fieldOf(body, "shipping_lines")[0], "ref_id"), "r9");
    EXPECT_EQ(fieldOf(fieldOf(body, "shipping_address"), "address1"), "Majeedhee Magu 4");
    ASSERT_EQ(ui->outcomes.size(), 1);
    EXPECT_EQ(realOf(ui->outcomes.front().receipt->tipAmount()), 6.0);
    EXPECT_EQ(ui->outcomes.front().receipt->staffName(), u"Ali"_s);
}

TEST_F(SaleSubmissionTest, CashWithoutAnOpenSessionAsksForOneAndSendsNothing)
{
    retail.onJson("GET", kSaleTestSession, {{"data", nullptr}});
    sell(3000);
    tender(SplitPaymentMethod::cash, "30");
    completeSimple();
    EXPECT_EQ(model->errorMessage(), u"Open a session before accepting cash payment."_s);
    EXPECT_EQ(ui->openSessionAsked, 1);
    EXPECT_EQ(ui->routes, QStringList{u"/session/open"_s});
    EXPECT_TRUE(orderPosts().isEmpty());
    EXPECT_FALSE(model->isProcessing());
    EXPECT_TRUE(displayModes().isEmpty());

    // Card needs no session.
    tender(SplitPaymentMethod::card, "30");
    completeSimple();
    EXPECT_EQ(orderPosts().size(), 1);
    EXPECT_EQ(ui->openSessionAsked, 1);
    EXPECT_EQ(ui->outcomes.size(), 1);
}

TEST_F(SaleSubmissionTest, ACreditSaleNeedsTheCustomersAvailableCredit)
{
    const CustomerModel customer = CustomerModel::fromJson(
        {{"id", kSaleTestCustomerUuid}, {"first_name", "Aisha"}, {"email", "a@shop.mv"}});
    retail.onJson(
        "GET", u"/api/v1/customers/:id/credit"_s,
        {{"data", {{"credit_limit", 200}, {"credit_used", 120}, {"available_credit", 80}}}});
    sell(10000, customer);
    model->selectMethod(SplitPaymentMethod::credit);
    ASSERT_TRUE(model->canCompleteSimple());
    completeSimple();
    EXPECT_EQ(model->errorMessage(), u"Insufficient customer credit. Available: 80.00"_s);
    EXPECT_TRUE(orderPosts().isEmpty());

    setTotal(8000);
    completeSimple();
    ASSERT_EQ(orderPosts().size(), 1);
    const Json body = orderPosts().front().json();
    EXPECT_EQ(fieldOf(body, "financial_status"), "on_credit");
    EXPECT_EQ(fieldOf(body, "customer_id"), kSaleTestCustomerUuid);
    EXPECT_EQ(fieldOf(body, "transactions"),
              Json::parse(std::string(R"([{"kind":"sale","amount":80.0,"gateway":"credit",)") +
                          R"("reference":")" + kSaleTestCustomerUuid + R"("}])"));
    ASSERT_EQ(ui->outcomes.size(), 1);
    EXPECT_EQ(realOf(ui->outcomes.front().receipt->creditAmount()), 80.0);
    EXPECT_EQ(realOf(ui->outcomes.front().receipt->availableCredit()), 80.0);
}

TEST_F(SaleSubmissionTest, AnOfflineCustomerGoesUnderTheServerIdTheReplayGaveIt)
{
    const std::int64_t row =
        enqueue(sync_queue::entityCustomer, u"offline_c1"_s, sync_queue::operationCreate,
                {{"first_name", "Aisha"}, {"server_customer_id", kSaleTestCustomerUuid}},
                sync_queue::priorityCustomer);
    await(outbox().markCompleted(row));
    const CustomerModel mapped =
        CustomerModel::fromJson({{"id", "offline_c1"}, {"first_name", "Aisha"}});
    const CustomerModel unknown =
        CustomerModel::fromJson({{"id", "offline_c2"}, {"first_name", "Ali"}});
    sell(2000, mapped);
    tender(SplitPaymentMethod::card, "20");
    completeSimple();
    sell(2000, unknown);
    tender(SplitPaymentMethod::card, "20");
    completeSimple();
    const QList<RecordedRequest> posts = orderPosts();
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[0].json()["customer_id"], kSaleTestCustomerUuid);
    EXPECT_FALSE(posts[1].json().contains("customer_id"));
}

TEST_F(SaleSubmissionTest, OfflineRefusalsComeInTheirOrder)
{
    struct Case {
        const char *name;
        std::function<void(CheckoutModel &)> setUp;
        QString banner;
    };
    const Case cases[] = {
        {"pending",
         [](CheckoutModel &m) { m.updateSections([](auto &s) { s.saveAsPending = true; }); },
         u"Saving an order as pending requires an online connection."_s},
        {"loyalty",
         [](CheckoutModel &m) {
             m.setLoyaltyRedemption(LoyaltyRedemption{.id = u"r1"_s, .amountCents = 500});
         },
         u"Loyalty rewards require an online connection."_s},
        {"gift card and loyalty",
         [](CheckoutModel &m) {
             m.setLoyaltyRedemption(LoyaltyRedemption{.id = u"r1"_s, .amountCents = 500});
             m.setAppliedGiftCard(AppliedGiftCard{
                 .code = u"GC-1"_s, .balance = Money::fromReal(50), .amount = Money::fromReal(5)});
         },
         u"Loyalty rewards require an online connection."_s},
        {"store credit",
         [](CheckoutModel &m) {
             m.setAppliedStoreCredit(AppliedStoreCredit{.customerId = u"c"_s,
                                                        .balance = Money::fromReal(9),
                                                        .amount = Money::fromReal(5)});
         },
         u"Gift card and store credit payments require an online connection."_s},
    };
    goOffline();
    for (const Case &c : cases) {
        openCheckout();
        sell(3000);
        c.setUp(*model);
        if (model->remainingCents() > 0)
            addLeg(SplitPaymentMethod::card,
                   formatAmountCents(model->remainingCents()).toLatin1().constData());
        complete();
        EXPECT_EQ(model->errorMessage(), c.banner) << c.name;
        EXPECT_FALSE(model->isProcessing());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sync_queue"), 0);
    EXPECT_TRUE(orderPosts().isEmpty());
}

TEST_F(SaleSubmissionTest, OfflineTheSaleIsRecordedOnTheDeviceWithTheRegister)
{
    await(container.read(databaseProvider)
              ->cacheDao()
              .set(cache_keys::currentSession,
                   QString::fromUtf8(json::dump(openCashSession("offline_s9", 100)))));
    goOffline();
    sell(4250);
    tender(SplitPaymentMethod::cash, "50");
    completeSimple();
    ASSERT_FALSE(model->errorMessage()) << model->errorMessage()->toStdString();
    ASSERT_EQ(ui->outcomes.size(), 1);
    const SaleOutcome &outcome = ui->outcomes.front();
    EXPECT_TRUE(outcome.isOffline);
    EXPECT_TRUE(outcome.orderNumber.startsWith(u"OFF-"_s));
    EXPECT_EQ(outcome.changeCents, 750);
    EXPECT_EQ(outcome.receipt->thankYouMessage(), u"Thank you for your purchase! (Offline)"_s);
    const SaleOutcomeView view =
        saleOutcomeView(outcome, ReceiptSettingsModel::fromJson(Json::object()));
    EXPECT_TRUE(view.offlineBadge);
    EXPECT_EQ(kSaleOfflineBadgeText, u"Saved Offline - Will sync when online"_s);

    EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM order_items"), 1);
    EXPECT_EQ(count("SELECT paid_amount_in_cents FROM orders"), 5000);
    EXPECT_EQ(count("SELECT change_amount_in_cents FROM orders"), 750);
    const auto queued = await(outbox().getPendingByType(sync_queue::entityOrder));
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].operation(), sync_queue::operationCreate);
    EXPECT_EQ(queued[0].priority(), 100);
    EXPECT_EQ(queued[0].entityLocalId(), outcome.orderId);
    const Json payload = json::parse(queued[0].payload());
    EXPECT_EQ(fieldOf(payload, "store_id"), "11");
    EXPECT_EQ(fieldOf(payload, "actor"), "u7:st3");
    EXPECT_EQ(fieldOf(payload, "pos_session_id"), "offline_s9");
    EXPECT_EQ(fieldOf(payload, "transactions"),
              Json::parse(R"([{"kind":"sale","amount":42.5,"gateway":"cash"}])"));
    // The till holds the net cash.
    EXPECT_EQ(toCents(container.read(sessionProvider).currentBalance()), 14250);
    EXPECT_TRUE(container.read(cartProvider).isEmpty());
    EXPECT_TRUE(orderPosts().isEmpty());
}

TEST_F(SaleSubmissionTest, AnUncertainSaleRetriedOfflineKeepsItsRequestId)
{
    orderAnswers << FakeResponse::json(504, {{"message", "Gateway Timeout"}});
    sell(3000);
    tender(SplitPaymentMethod::cash, "30");
    completeSimple();
    ASSERT_EQ(model->errorMessage(), kSaleUncertainOutcomeMessage);
    const QString key = QString::fromUtf8(orderPosts().front().header("Idempotency-Key"));
    goOffline();
    completeSimple();
    ASSERT_EQ(ui->outcomes.size(), 1) << model->errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(ui->outcomes.front().orderId, key);
    const auto queued = await(outbox().getPendingByType(sync_queue::entityOrder));
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].entityLocalId(), key);
}

// The request id lives with the saved cart: a cart that comes back after a restart (a new
// cart holder and a new checkout on the same file) completes as the sale it may already be.
TEST_F(SaleSubmissionTest, ACartThatComesBackAfterARestartCompletesUnderItsFirstKey)
{
    orderAnswers << FakeResponse::json(504, {{"message", "Gateway Timeout"}});
    sell(3000);
    tender(SplitPaymentMethod::card, "30");
    completeSimple();
    ASSERT_EQ(model->errorMessage(), kSaleUncertainOutcomeMessage);

    closeCheckout();
    container.invalidate(cartProvider);
    await(container.notifier(cartProvider)->hydrated());
    ASSERT_FALSE(container.read(cartProvider).isEmpty());
    openCheckout();
    tender(SplitPaymentMethod::card, "30");
    completeSimple();

    const QList<RecordedRequest> posts = orderPosts();
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
    ASSERT_EQ(ui->outcomes.size(), 1);
    EXPECT_TRUE(container.read(cartProvider).isEmpty());
    EXPECT_FALSE(submission->pendingRequestId());
}

// A cart that comes back with the id of a sale already recorded on the device is that sale:
// the writer records nothing, the till empties the cart and counts its cash once.
TEST_F(SaleSubmissionTest, ACartOfASaleRecordedOfflineIsNotRecordedAgain)
{
    await(container.read(databaseProvider)
              ->cacheDao()
              .set(cache_keys::currentSession,
                   QString::fromUtf8(json::dump(openCashSession("offline_s9", 100)))));
    orderAnswers << FakeResponse::json(504, {{"message", "Gateway Timeout"}});
    sell(4250);
    tender(SplitPaymentMethod::cash, "50");
    completeSimple();
    ASSERT_EQ(model->errorMessage(), kSaleUncertainOutcomeMessage);
    const Json cameBack = container.notifier(cartProvider)->captureSnapshot();
    goOffline();
    completeSimple();
    ASSERT_EQ(ui->outcomes.size(), 1) << model->errorMessage().value_or(QString()).toStdString();
    const SaleOutcome recorded = ui->outcomes.front();
    EXPECT_EQ(toCents(container.read(sessionProvider).currentBalance()), 14250);

    container.notifier(cartProvider)->loadFromSnapshot(cameBack);
    tender(SplitPaymentMethod::cash, "50");
    completeSimple();
    ASSERT_EQ(ui->outcomes.size(), 2) << model->errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(ui->outcomes.back().orderId, recorded.orderId);
    EXPECT_EQ(ui->outcomes.back().orderNumber, recorded.orderNumber);
    EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sync_queue"), 1);
    EXPECT_TRUE(container.read(cartProvider).isEmpty());
    EXPECT_EQ(toCents(container.read(sessionProvider).currentBalance()), 14250);
}

TEST_F(SaleSubmissionTest, APendingOrderTakesNoMoneyAndSaysHowToCollect)
{
    retail.onJson("GET", kSaleTestSession, {{"data", nullptr}});
    sell(5000);
    model->updateSections([](CheckoutModel::Sections &s) {
        s.saveAsPending = true;
        s.pendingMethod = SplitPaymentMethod::cash;
        s.pendingNote = u"  after 5 pm "_s;
        s.notifyCustomerOfPending = true;
    });
    complete();
    ASSERT_EQ(orderPosts().size(), 1) << model->errorMessage().value_or(QString()).toStdString();
    const Json body = orderPosts().front().json();
    EXPECT_EQ(fieldOf(body, "financial_status"), "pending");
    EXPECT_EQ(fieldOf(body, "fulfilled"), false);
    EXPECT_EQ(fieldOf(body, "send_receipt"), true);
    EXPECT_FALSE(body.contains("transactions"));
    EXPECT_EQ(fieldOf(body, "note"), "Pending — collect via Cash: after 5 pm");
    EXPECT_EQ(fieldOf(body, "gateway"), "cash");
    EXPECT_EQ(ui->openSessionAsked, 0);
    ASSERT_EQ(ui->outcomes.size(), 1);
    EXPECT_TRUE(ui->outcomes.front().isPending);
    EXPECT_EQ(
        saleOutcomeView(ui->outcomes.front(), ReceiptSettingsModel::fromJson(Json::object())).title,
        u"Order Saved (Pending)"_s);
}

TEST_F(SaleSubmissionTest, ATransferWaitsForItsMatchOrGoesOnWithout)
{
    struct Case {
        const char *name;
        TransferAwaitResult answer;
        const char *typedReference;
        int posts;
        std::optional<std::string> reference;
        int matches;
    };
    const IncomingTransferModel transfer{
        .id = u"t1"_s, .bank = u"BML"_s, .amountCents = 9950, .senderName = u"Ali"_s};
    const Case cases[] = {
        {"closed", {TransferAwaitResult::Kind::dismissed}, "", 0, std::nullopt, 0},
        {"without a match", {TransferAwaitResult::Kind::manual}, "", 1, std::nullopt, 0},
        {"matched",
         {TransferAwaitResult::Kind::matched, transfer},
         "",
         1,
         "BML · Ali · received 99.50",
         1},
        {"matched, typed reference kept",
         {TransferAwaitResult::Kind::matched, transfer},
         "R-9",
         1,
         "R-9",
         1},
    };
    for (const Case &c : cases) {
        retail.clearRequests();
        ui->matched.clear();
        ui->transferAsked.clear();
        ui->transferAnswer = c.answer;
        sell(10000);
        tender(SplitPaymentMethod::bankTransfer, "100");
        model->setReferenceText(QString::fromUtf8(c.typedReference));
        completeSimple();
        EXPECT_EQ(ui->transferAsked, QStringList{u"MVR 100.00"_s}) << c.name;
        ASSERT_EQ(orderPosts().size(), c.posts) << c.name;
        EXPECT_EQ(ui->matched.size(), c.matches) << c.name;
        if (!c.posts) {
            container.notifier(cartProvider)->clearCart();
            continue;
        }
        const Json leg = orderPosts().front().json()["transactions"][0];
        EXPECT_EQ(fieldOf(leg, "gateway"), "bank_transfer");
        EXPECT_EQ(fieldOf(leg, "amount"), 100.0);
        if (c.reference)
            EXPECT_EQ(fieldOf(leg, "reference"), *c.reference) << c.name;
        else
            EXPECT_FALSE(leg.contains("reference")) << c.name;
        if (c.matches) {
            EXPECT_TRUE(ui->matched.front().endsWith(u"/t1"_s));
        }
        EXPECT_EQ(ui->outcomes.back().transferTotal, 100.0);
        EXPECT_FALSE(model->sections().matchedTransfer);
    }
}

TEST_F(SaleSubmissionTest, TheDemoBackendTakesACashSaleOnce)
{
    retail.clearRoutes();
    registerDemoRetailRoutes(retail);
    ASSERT_TRUE(await(container.notifier(sessionProvider)
                          ->openSession(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                        Money::fromReal(100))));
    sell(4250);
    tender(SplitPaymentMethod::cash, "50");
    completeSimple();
    ASSERT_EQ(ui->outcomes.size(), 1) << model->errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(ui->outcomes.front().orderNumber, u"#1003"_s);
    EXPECT_EQ(ui->outcomes.front().changeCents, 750);

    // A repeated key answers the first order and records nothing new.
    const RecordedRequest post = orderPosts().front();
    const Json again =
        await(container.read(orderApiProvider)
                  ->createOrder(post.json(), QString::fromUtf8(post.header("Idempotency-Key"))));
    EXPECT_EQ(json::toQString(fieldOf(fieldOf(again, "data"), "id")), ui->outcomes.front().orderId);
    const Json listed =
        await(retailClient()->get(u"/api/v1/orders"_s, {{u"per_page"_s, u"100"_s}})).body;
    const auto sameOrder = [&](const Json &order) {
        return json::toQString(fieldOf(order, "id")) == ui->outcomes.front().orderId;
    };
    EXPECT_EQ(
        std::count_if(fieldOf(listed, "data").begin(), fieldOf(listed, "data").end(), sameOrder),
        1);
    EXPECT_TRUE(sameOrder(fieldOf(listed, "data").front())); // newest first
}

// The demo's customers have ids the till sends: a sale to one found through the demo's
// customer search goes to the server under that customer, and the order keeps it.
TEST_F(SaleSubmissionTest, ADemoSaleCarriesItsCustomer)
{
    retail.clearRoutes();
    registerDemoRetailRoutes(retail);
    store->set(StorageKeys::authTokenRetail, u"demo"_s);
    ASSERT_TRUE(await(container.notifier(sessionProvider)
                          ->openSession(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                        Money::fromReal(100))));
    const QList<CustomerSearchResult> hits =
        await(container.read(customerRepositoryProvider)->searchCustomerResults(u"mariyam"_s));
    ASSERT_EQ(hits.size(), 1);
    const QString mariyam = demo::customerId(1001);
    ASSERT_EQ(hits[0].customer.id(), mariyam);

    sell(4250, hits[0].customer);
    tender(SplitPaymentMethod::cash, "50");
    completeSimple();
    ASSERT_EQ(ui->outcomes.size(), 1) << model->errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(json::toQString(orderPosts().front().json()["customer_id"]), mariyam);
    const Json order =
        await(retailClient()->get(u"/api/v1/orders/"_s + ui->outcomes.front().orderId)).body;
    EXPECT_EQ(json::toQString(fieldOf(fieldOf(order, "data"), "customer_id")), mariyam);
}

TEST_F(SaleSubmissionTest, TheReceiptPrintsAfterTheOutcomeAndAStuckPrinterIsReported)
{
    SaleSilentPrinter printer;
    ThermalPrinterConfig config;
    config.name = u"Front"_s;
    config.address = u"127.0.0.1"_s;
    config.port = printer.port();
    auto &cache = container.read(databaseProvider)->cacheDao();
    await(cache.set(cache_keys::thermalPrinterConfig,
                    QString::fromUtf8(json::dump(config.toJson()))));
    await(cache.set(cache_keys::autoPrintReceipt, u"true"_s));
    retail.onJson(
        "GET", u"/api/v1/pos/app-config/receipt-settings"_s,
        {{"data",
          {{"receipt", {{"auto_print", true}, {"show_logo", false}, {"number_of_copies", 5}}}}}});

    auto cart = container.notifier(cartProvider);
    for (int i = 0; i < 200; ++i) {
        const QString n = QString::number(i);
        cart->addItemDirectly(CartItem({.id = u"l"_s + n,
                                        .variantId = u"v"_s + n,
                                        .productId = u"12"_s,
                                        .title = u"Line "_s + n,
                                        .priceCents = 100,
                                        .quantity = 1}));
    }
    setTotal(20000);
    tender(SplitPaymentMethod::card, "200");
    ui->holdOutcome = std::make_shared<SharedResult<void>>();
    bool emptyWhenShown = false;
    ui->onOutcome = [&](const SaleOutcome &) {
        emptyWhenShown = container.read(cartProvider).isEmpty();
    };
    submission->startSimplePayment();
    ASSERT_TRUE(waitUntil([&] { return !ui->outcomes.isEmpty(); }));
    EXPECT_TRUE(emptyWhenShown);
    EXPECT_TRUE(ui->notices.isEmpty());
    // The outcome stays up while the printer takes nothing; the write gives up after 10 s.
    ASSERT_TRUE(waitUntil([&] {
        return container.notifier(thermalPrinterProvider)->state().status ==
               PrinterStatus::printing;
    }));
    ASSERT_TRUE(waitUntil(
        [&] {
            clock.advance(std::chrono::seconds(1));
            return !ui->notices.isEmpty();
        },
        std::chrono::seconds(20)));
    EXPECT_EQ(ui->notices, QStringList{u"Sale saved, but the receipt could not print: Network send "
                                       u"failed: write timed out. Check the printer before "
                                       u"retrying."_s});
    EXPECT_EQ(orderPosts().size(), 1);
    ui->holdOutcome->setDone();
    EXPECT_TRUE(waitUntil([&] { return submission->tasks().isIdle(); }));
}

} // namespace kelvra::test
