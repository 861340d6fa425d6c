#include "data/repositories/customer_repository.h"

#include "foundation/errors/exceptions.h"
#include "support/customer_repository_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kCustomerCreditRoute = QStringLiteral("/api/v1/customers/:id/credit");
const QString kCustomerRepaymentsRoute = QStringLiteral("/api/v1/customers/:id/credit-repayments");
const QString kCustomerStatementRoute = QStringLiteral("/api/v1/customers/:id/credit/statement");

using CustomerCreditTest = CustomerRepositoryFixture;

const Json kCustomerStoredRepayment = Json{
    {"data", {{"id", 31}, {"amount", "25.50"}, {"reference", "R-1"}, {"created_at", "yesterday"}}}};

} // namespace

TEST_F(CustomerCreditTest, TheSummaryReadsFiguresLenientlyAndKeepsOnlyObjectElements)
{
    backend.onJson(
        "GET", kCustomerCreditRoute,
        Json{{"credit_limit", "500"},
             {"credit_used", 120.25},
             {"on_credit_orders", {{{"id", 9}, {"order_number", 1009}, {"total", "120.25"}}, 7}},
             {"repayments", nullptr}});
    const CustomerCreditSummary summary = await(repository->getCreditSummary("42"));
    EXPECT_EQ(summary.creditLimit(), 500);
    EXPECT_EQ(summary.creditUsed(), 120.25);
    EXPECT_EQ(summary.availableCredit(), 0);
    ASSERT_EQ(summary.onCreditOrders().size(), 1);
    EXPECT_EQ(summary.onCreditOrders()[0].orderNumber(), "1009");
    EXPECT_EQ(summary.onCreditOrders()[0].total(), 120.25);
    EXPECT_TRUE(summary.repayments().isEmpty());
    EXPECT_EQ(backend.lastRequest().path, "/api/v1/customers/42/credit");

    backend.onJson("GET", kCustomerCreditRoute, Json{{"data", {{"repayments", "none"}}}});
    EXPECT_TRUE(failureText(repository->getCreditSummary("42"))
                    .startsWith("Failed to fetch customer credit summary: "));
}

TEST_F(CustomerCreditTest, CreditRefusesOfflineCustomersAndOfflineTillsWithoutARequest)
{
    const QString offlineId = CustomerRepository::newCustomerRequestId();
    const QString notSynced =
        QStringLiteral("Credit is not available for offline-created customers until they sync.");
    EXPECT_EQ(failureText(repository->getCreditSummary(offlineId)), notSynced);
    EXPECT_EQ(failureText(repository->recordCreditRepayment(offlineId, 10, "cash")), notSynced);

    online = false;
    EXPECT_EQ(failureText(repository->getCreditSummary("42")),
              "Credit summary is only available while online");
    EXPECT_EQ(failureText(repository->recordCreditRepayment("42", 10, "cash")),
              "Credit repayment requires an online connection");
    EXPECT_EQ(
        failureText(repository->getCreditStatement("42", QDate(2025, 1, 1), QDate(2025, 1, 31))),
        "Credit statement is only available while online");
    EXPECT_EQ(failureText(repository->downloadCreditStatementPdf("42", QDate(2025, 1, 1),
                                                                 QDate(2025, 1, 31))),
              "Credit statement is only available while online");
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(CustomerCreditTest, ARepaymentThatTimesOutIsSentOnceMoreWithTheSameKeyAndBody)
{
    backend.onSequence("POST", kCustomerRepaymentsRoute,
                       {FakeResponse::json(201, kCustomerStoredRepayment).withDelay(10min),
                        FakeResponse::json(201, kCustomerStoredRepayment)});
    const QString key = CustomerRepository::newRepaymentKey();
    auto repaying = repository->recordCreditRepayment(
        "42", 25.5, "card", QStringLiteral("R-1"), QStringLiteral(""), QStringLiteral("1009"), key);
    ASSERT_TRUE(waitUntil([&] { return backend.count("POST", kCustomerRepaymentsRoute) == 1; }));
    drainEvents();
    clock.advance(60s);
    const CustomerCreditRepaymentRecord stored = await(std::move(repaying));
    EXPECT_EQ(stored.id(), "31");
    EXPECT_EQ(stored.amount(), 25.5);
    EXPECT_EQ(stored.paymentMethod(), "cash") << "no method in the answer";
    EXPECT_EQ(stored.createdAt(), std::nullopt);

    const QList<RecordedRequest> posts = backend.requests("POST", kCustomerRepaymentsRoute);
    ASSERT_EQ(posts.size(), 2);
    for (const RecordedRequest &post : posts) {
        EXPECT_EQ(QString::fromUtf8(post.header("Idempotency-Key")), key);
        EXPECT_EQ(post.json(), (Json{{"amount", 25.5},
                                     {"payment_method", "card"},
                                     {"idempotency_key", key.toStdString()},
                                     {"reference", "R-1"},
                                     {"order_id", "1009"}}));
    }
    EXPECT_TRUE(key.startsWith("rpmt_"));
}

TEST_F(CustomerCreditTest, OnlyTransientFailuresAreRetried)
{
    struct Case {
        const char *name;
        FakeResponse answer;
        int posts;
        const char *text;
    };
    const Case cases[] = {
        {"503 twice", FakeResponse::json(503, Json{{"message", "Try later"}}), 2,
         "Failed to record credit repayment: Try later"},
        {"500", FakeResponse::json(500, Json{{"message", "Broken"}}), 1,
         "Failed to record credit repayment: Broken"},
        {"422", FakeResponse::json(422, Json{{"errors", {{"amount", {"Too much"}}}}}), 1,
         "Failed to record credit repayment: Too much"},
        {"408", FakeResponse::json(408, Json::object()), 1,
         "Failed to record credit repayment: An error occurred."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        backend.on("POST", kCustomerRepaymentsRoute, c.answer);
        EXPECT_EQ(failureText(repository->recordCreditRepayment("42", 10, "cash")), c.text);
        EXPECT_EQ(backend.count("POST", kCustomerRepaymentsRoute), c.posts);
    }
    // Without a key from the dialog each call makes its own.
    backend.onJson("POST", kCustomerRepaymentsRoute, kCustomerStoredRepayment, 201);
    await(repository->recordCreditRepayment("42", 10, "cash"));
    await(repository->recordCreditRepayment("42", 10, "cash"));
    const QList<RecordedRequest> posts = backend.requests("POST", kCustomerRepaymentsRoute);
    EXPECT_NE(posts[posts.size() - 1].header("Idempotency-Key"),
              posts[posts.size() - 2].header("Idempotency-Key"));
}

TEST_F(CustomerCreditTest, TheStatementAsksForTheRangeAsDataAndAsPdfBytes)
{
    backend.onJson("GET", kCustomerStatementRoute,
                   Json{{"data",
                         {{"period", {{"from", "2025-01-01"}, {"to", "2025-01-31"}}},
                          {"opening_balance", 10},
                          {"closing_balance", "35.5"},
                          {"totals", {{"debit", 30}, {"credit", 4.5}}},
                          {"transactions",
                           {{{"date", "2025-01-04T10:00:00Z"},
                             {"type", "sale"},
                             {"reference", 1009},
                             {"debit", 30},
                             {"running_balance", 40}},
                            "skipped"}}}}});
    const CustomerCreditStatement statement =
        await(repository->getCreditStatement("42", QDate(2025, 1, 1), QDate(2025, 1, 31)));
    RecordedRequest sent = backend.lastRequest();
    EXPECT_EQ(sent.queryValue("from"), "2025-01-01");
    EXPECT_EQ(sent.queryValue("to"), "2025-01-31");
    EXPECT_EQ(sent.queryValue("format"), "json");
    EXPECT_EQ(statement.periodStart(), QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    EXPECT_EQ(statement.closingBalance(), 35.5);
    EXPECT_EQ(statement.totalCredit(), 4.5);
    ASSERT_EQ(statement.transactions().size(), 1);
    EXPECT_EQ(statement.transactions()[0].reference(), "1009");
    EXPECT_EQ(statement.transactions()[0].description(), "");
    EXPECT_EQ(statement.transactions()[0].runningBalance(), 40);

    const QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n\xff\xfe\x00\x01 binary");
    backend.on("GET", kCustomerStatementRoute, FakeResponse::raw(200, pdf, "application/pdf"));
    EXPECT_EQ(
        await(repository->downloadCreditStatementPdf("42", QDate(2025, 1, 1), QDate(2025, 1, 31))),
        pdf);
    sent = backend.lastRequest();
    EXPECT_EQ(sent.query.toString(), "from=2025-01-01&to=2025-01-31&format=pdf");

    backend.onJson("GET", kCustomerStatementRoute, Json{{"message", "No statement"}}, 404);
    EXPECT_EQ(failureText(repository->downloadCreditStatementPdf("42", QDate(2025, 1, 1),
                                                                 QDate(2025, 1, 31))),
              "Failed to download credit statement PDF: No statement");
    EXPECT_EQ(CustomerRepository::formatCreditDate(QDate(987, 3, 1)), "0987-03-01");
}

TEST_F(CustomerCreditTest, ARepaymentThatMayHaveLandedFailsAsUncertain)
{
    struct Case {
        const char *name;
        FakeResponse answer;
        bool uncertain;
    };
    const Case cases[] = {
        {"503 after the retry", FakeResponse::json(503, Json{{"message", "Try later"}}), true},
        {"500", FakeResponse::json(500, Json{{"message", "Broken"}}), true},
        {"408", FakeResponse::json(408, Json::object()), true},
        {"429 puts it off, refuses nothing", FakeResponse::json(429, Json{{"message", "Slow"}}),
         true},
        {"accepted but unreadable", FakeResponse::raw(201, "<html>portal</html>", "text/html"),
         true},
        {"403", FakeResponse::json(403, Json{{"message", "Not allowed"}}), false},
        {"422", FakeResponse::json(422, Json{{"message", "Too much"}}), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.on("POST", kCustomerRepaymentsRoute, c.answer);
        bool uncertain = false;
        bool failed = false;
        try {
            await(repository->recordCreditRepayment("42", 10, "cash"));
        } catch (const CustomerWriteUncertainException &e) {
            failed = uncertain = true;
            EXPECT_TRUE(
                QString::fromUtf8(e.what()).startsWith("Failed to record credit repayment: "));
        } catch (const std::exception &) {
            failed = true;
        }
        EXPECT_TRUE(failed);
        EXPECT_EQ(uncertain, c.uncertain);
    }
}
