// The credit screen's controller: its texts and figures, the repayment form's check, and a
// repayment's one key from its first confirmation to its definite answer, against the demo
// backend that records a key once.

#include "features/customers/state/customer_credit_controller.h"

#include "features/auth/state/auth_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kCreditControllerRepayments =
    QStringLiteral("/api/v1/customers/:id/credit-repayments");
const QString kCreditControllerSummary = QStringLiteral("/api/v1/customers/:id/credit");

TEST(CustomerCreditTexts, DatesHoursAndMoneyReadAsTheScreenShowsThem)
{
    struct Case {
        QTime time;
        const char *text;
    };
    const Case hours[] = {
        {QTime(0, 5), "Mar 5, 2025 \u2022 12:05 AM"},
        {QTime(12, 30), "Mar 5, 2025 \u2022 12:30 PM"},
        {QTime(13, 0), "Mar 5, 2025 \u2022 1:00 PM"},
        {QTime(15, 7), "Mar 5, 2025 \u2022 3:07 PM"},
        {QTime(11, 59), "Mar 5, 2025 \u2022 11:59 AM"},
    };
    for (const Case &c : hours) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CustomerCreditController::formatDate(QDateTime(QDate(2025, 3, 5), c.time)),
                  QString::fromUtf8(c.text));
    }
    EXPECT_EQ(CustomerCreditController::formatDate(QDateTime(QDate(2024, 12, 31), QTime(23, 0))),
              QString::fromUtf8("Dec 31, 2024 \u2022 11:00 PM"));

    // The screen's figures are not grouped; the statement's are.
    EXPECT_EQ(CustomerCreditController::formatMoney(1500, "MVR"), "MVR 1500.00");
    EXPECT_EQ(CustomerCreditController::formatMoney(12345.6, "USD"), "USD 12345.60");
    EXPECT_EQ(CustomerCreditController::statementMoney(1500, "MVR"), "MVR 1,500.00");
    EXPECT_EQ(CustomerCreditController::statementMoney(12345.6, "MVR"), "MVR 12,345.60");
    EXPECT_EQ(CustomerCreditController::statementMoney(1234567.5, ""), "MVR 1,234,567.50");

    EXPECT_EQ(CustomerCreditController::shortDate(QDateTime(QDate(2025, 3, 5), QTime(8, 0))),
              "2025-03-05");
    EXPECT_EQ(CustomerCreditController::shortDate(std::nullopt), QString::fromUtf8("\u2014"));
    EXPECT_EQ(CustomerCreditController::isoDate(QDate(987, 3, 1)), "09870301");

    EXPECT_EQ(
        CustomerCreditController::statementFileName("C1", QDate(2025, 3, 1), QDate(2025, 3, 31)),
        "credit-statement-C1-20250301-20250331.pdf");
    // An identifier is never a path, nor a second extension the system would open.
    EXPECT_EQ(CustomerCreditController::statementFileName("../../etc/x:y", QDate(2025, 3, 1),
                                                          QDate(2025, 3, 31)),
              "x_y-20250301-20250331.pdf");
}

TEST(CustomerCreditTexts, RepaymentAndOrderLinesAndTheFailureText)
{
    const auto repayment = [](const char *method, Json reference, Json createdAt) {
        return CustomerCreditRepaymentRecord::fromJson(Json{{"amount", 10},
                                                            {"payment_method", method},
                                                            {"reference", reference},
                                                            {"created_at", createdAt}});
    };
    const CustomerCreditRepaymentRecord card = repayment("card", "R-9", "2025-03-05T15:07:00");
    EXPECT_EQ(CustomerCreditController::repaymentDetail(card),
              QString::fromUtf8("Card \u2022 Ref: R-9 \u2022 ") +
                  CustomerCreditController::formatDate(*card.createdAt()));
    EXPECT_EQ(CustomerCreditController::repaymentDetail(repayment("card", "", nullptr)), "Card");
    EXPECT_EQ(
        CustomerCreditController::repaymentDetail(repayment("bank_transfer", nullptr, nullptr)),
        "Bank Transfer");
    EXPECT_EQ(CustomerCreditController::methodLabel("voucher"), "voucher");

    EXPECT_EQ(CustomerCreditController::orderTitle(
                  CustomerCreditOrder::fromJson(Json{{"id", "o-7"}, {"order_number", ""}})),
              "Order o-7");
    EXPECT_EQ(CustomerCreditController::orderTitle(
                  CustomerCreditOrder::fromJson(Json{{"id", "o-7"}, {"order_number", "1042"}})),
              "1042");

    EXPECT_EQ(CustomerCreditController::failureText(std::make_exception_ptr(
                  std::runtime_error("  Credit summary is only available while online "))),
              "Credit summary is only available while online");
}

TEST(CustomerCreditFigures, TheShareUsedAndTheBarColourFollowTheLimit)
{
    struct Case {
        double limit;
        double used;
        const char *text;
        CustomerCreditBarTone tone;
    };
    const Case cases[] = {
        {1000, 900, "90.0% of limit used", CustomerCreditBarTone::error},
        {1000, 850.01, "85.0% of limit used", CustomerCreditBarTone::error},
        {1000, 850, "85.0% of limit used", CustomerCreditBarTone::warning},
        {1000, 600, "60.0% of limit used", CustomerCreditBarTone::warning},
        {1000, 500, "50.0% of limit used", CustomerCreditBarTone::good},
        {1000, 456.7, "45.7% of limit used", CustomerCreditBarTone::good},
        {1000, 1500, "100.0% of limit used", CustomerCreditBarTone::error},
        {1000, -20, "0.0% of limit used", CustomerCreditBarTone::good},
        {0, 50, "0.0% of limit used", CustomerCreditBarTone::good},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const CustomerCreditSummary summary = CustomerCreditSummary::fromJson(
            Json{{"credit_limit", c.limit}, {"credit_used", c.used}});
        EXPECT_EQ(
            CustomerCreditController::shareUsedText(CustomerCreditController::shareUsed(summary)),
            c.text);
        EXPECT_EQ(CustomerCreditController::barTone(summary), c.tone);
    }
}

TEST(CustomerCreditForm, TheAmountMustBeAPlainNumberAboveZero)
{
    for (const char *refused : {"", "  ", "1,000", "0", "0.00", "-5", "abc", "inf", "nan", "1e3",
                                "12.345", "1000000000.01"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(CustomerCreditController::readRepaymentForm(refused, "cash", "", ""));
    }
    const std::optional<CustomerCreditRepaymentForm> form =
        CustomerCreditController::readRepaymentForm(" 1000.5 ", "card", "  R-9 ", "\n");
    ASSERT_TRUE(form);
    EXPECT_EQ(*form,
              CustomerCreditRepaymentForm(1000.5, "card", QStringLiteral("R-9"), std::nullopt));
    EXPECT_EQ(CustomerCreditController::amountFieldText(1500), "1500.00");
    EXPECT_EQ(CustomerCreditController::amountFieldText(0), "");
}

class CustomerCreditControllerTest : public SessionRestoreFixture {
protected:
    CustomerCreditControllerTest()
        : session(overrideAuth(container, retailStaffSession({"customers:write"})))
    {
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        registerDemoCustomerRoutes(retail);
    }
    void SetUp() override
    {
        auto connectivity = container.read(connectivityServiceProvider);
        ASSERT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }

    CustomerCreditSummary summaryNow()
    {
        CustomerCreditController probe(container, customer);
        await(probe.loadTask());
        EXPECT_TRUE(probe.summary());
        return probe.summary().value_or(CustomerCreditSummary::fromJson(Json::object()));
    }

    std::shared_ptr<TestAuthNotifier> session;
    const QString customer = demo::customerId(1006);
};

TEST_F(CustomerCreditControllerTest, AnUncertainRepaymentKeepsItsKeyUntilTheServerAnswers)
{
    // The repayment lands but its answers are lost twice: the repository's own retry, then the
    // user's. The third answer comes through.
    int lost = 0;
    retail.onFilter(
        "POST", kCreditControllerRepayments,
        [&lost](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            if (lost++ < 2)
                return FakeResponse::json(503, Json{{"message", "Try again later"}});
            return answer;
        });
    CustomerCreditController controller(container, customer);
    await(controller.loadTask());
    ASSERT_TRUE(controller.summary());
    EXPECT_EQ(controller.summary()->repayments().size(), 2);
    EXPECT_TRUE(controller.offersRepayment());

    CustomerCreditRepaymentOutcome outcome = await(controller.recordRepayment(
        CustomerCreditRepaymentForm(20, "card", QStringLiteral("R-9"), std::nullopt),
        QStringLiteral("ord-1006-1031")));
    EXPECT_EQ(outcome.status, CustomerCreditRepaymentStatus::uncertain);
    EXPECT_EQ(outcome.message, "Failed to record credit repayment: Try again later");
    ASSERT_TRUE(controller.pendingRepayment());
    const QString key = controller.pendingRepayment()->idempotencyKey;
    EXPECT_TRUE(key.startsWith("rpmt_"));
    EXPECT_EQ(retail.count("POST", kCreditControllerRepayments), 2) << "the repository's retry";

    // Another confirmation while it is pending sends the pending repayment, not this one.
    outcome = await(controller.recordRepayment(
        CustomerCreditRepaymentForm(99, "cash", std::nullopt, std::nullopt), std::nullopt));
    EXPECT_EQ(outcome.status, CustomerCreditRepaymentStatus::recorded);
    EXPECT_FALSE(controller.pendingRepayment());

    const QList<RecordedRequest> posts = retail.requests("POST", kCreditControllerRepayments);
    ASSERT_EQ(posts.size(), 3);
    for (const RecordedRequest &post : posts) {
        EXPECT_EQ(QString::fromUtf8(post.header("Idempotency-Key")), key);
        EXPECT_EQ(post.json(), (Json{{"amount", 20},
                                     {"payment_method", "card"},
                                     {"idempotency_key", key.toStdString()},
                                     {"reference", "R-9"},
                                     {"order_id", "ord-1006-1031"}}));
    }
    const CustomerCreditSummary after = summaryNow();
    EXPECT_EQ(after.repayments().size(), 3) << "recorded once for three requests";
    EXPECT_EQ(toCents(after.creditUsed()), 2500);
}

TEST_F(CustomerCreditControllerTest, ARefusalDropsTheKeyAndTheNextRepaymentGetsItsOwn)
{
    retail.onJson("POST", kCreditControllerRepayments,
                  Json{{"message", "You may not record credit repayments."}}, 403);
    CustomerCreditController controller(container, customer);
    await(controller.loadTask());
    const auto form = CustomerCreditRepaymentForm(5, "cash", std::nullopt, std::nullopt);
    CustomerCreditRepaymentOutcome outcome = await(controller.recordRepayment(form, std::nullopt));
    EXPECT_EQ(outcome.status, CustomerCreditRepaymentStatus::refused);
    EXPECT_EQ(outcome.message,
              "Failed to record credit repayment: You may not record credit repayments.");
    EXPECT_FALSE(controller.pendingRepayment());
    EXPECT_EQ(retail.count("POST", kCreditControllerRepayments), 1) << "a refusal is not retried";

    outcome = await(controller.recordRepayment(form, std::nullopt));
    const QList<RecordedRequest> posts = retail.requests("POST", kCreditControllerRepayments);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_NE(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
}

TEST_F(CustomerCreditControllerTest, TheCustomerIsFetchedOnceAndAFailedReloadKeepsTheFigures)
{
    CustomerCreditController controller(container, customer);
    EXPECT_EQ(controller.title(), "Customer Credit");
    await(controller.loadTask());
    EXPECT_EQ(controller.title(), "Ibrahim Moosa");
    EXPECT_EQ(controller.currencyCode(), "MVR");
    await(controller.loadTask());
    EXPECT_EQ(retail.count("GET", QStringLiteral("/api/v1/customers/:id")), 1);
    EXPECT_EQ(retail.count("GET", kCreditControllerSummary), 2);

    retail.onJson("GET", kCreditControllerSummary, Json{{"message", "Down for upkeep"}}, 500);
    await(controller.loadTask());
    EXPECT_FALSE(controller.isLoading());
    EXPECT_EQ(controller.errorText(), "Failed to fetch customer credit summary: Down for upkeep");
    ASSERT_TRUE(controller.summary()) << "the figures held before stay";
    EXPECT_EQ(toCents(controller.summary()->creditLimit()), 30000);

    // Without the right the account is shown but no repayment is offered.
    session->set(retailStaffSession({"customers:read"}));
    EXPECT_TRUE(controller.hasCreditAccount());
    EXPECT_FALSE(controller.offersRepayment());
}

} // namespace
