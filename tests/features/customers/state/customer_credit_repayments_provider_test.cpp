// Credit repayments whose outcome is unknown, held for the store's session against the demo
// backend on loopback (which records a key once): the pending repayment outlives the credit
// screen that sent it, whatever made its outcome unknown, and the screen opened again sends the
// same key and body; a write still running when its screen goes ends in the holder; a refusal
// ends the key; the clear-all forgets what is pending.

#include "features/customers/state/customer_credit_repayments_provider.h"

#include "features/customers/state/customer_credit_controller.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "services/connectivity_service.h"
#include "session/clear_all_caches_provider.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kPendingRepaymentsRoute = QStringLiteral("/api/v1/customers/:id/credit-repayments");

class CustomerCreditRepaymentsTest : public SessionRestoreFixture {
protected:
    CustomerCreditRepaymentsTest()
        : session(overrideAuth(container, retailStaffSession({"customers:write"})))
    {
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        registerDemoCustomerRoutes(retail);
        // Each request takes the next way of losing its answer, while any is left.
        retail.onFilter(
            "POST", kPendingRepaymentsRoute,
            [this](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
                if (losses.isEmpty())
                    return next();
                return losses.takeFirst()(next);
            });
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
    QList<RecordedRequest> postsSince(int from)
    {
        return retail.requests("POST", kPendingRepaymentsRoute).mid(from);
    }

    using Loss = std::function<FakeResponse(const FakeBackend::Next &)>;
    QList<Loss> losses;
    std::shared_ptr<TestAuthNotifier> session;
    const QString customer = demo::customerId(1006);
};

} // namespace

TEST_F(CustomerCreditRepaymentsTest, AnUnknownOutcomeOutlivesItsScreenAndIsSentAgainAsItWas)
{
    const Loss dropped = [](const FakeBackend::Next &next) {
        return next().withEnding(FakeResponse::Ending::close); // recorded, then the link drops
    };
    const Loss unavailable = [](const FakeBackend::Next &) {
        return FakeResponse::json(503, Json{{"message", "Try again later"}});
    };
    const Loss throttled = [](const FakeBackend::Next &) {
        return FakeResponse::json(429, Json{{"message", "Slow down"}});
    };
    const Loss garbled = [](const FakeBackend::Next &next) {
        next(); // recorded, but the answer is a captive portal's page
        return FakeResponse::raw(201, "<html>Sign in to the hotel Wi-Fi</html>", "text/html");
    };
    const Loss slow = [](const FakeBackend::Next &next) { return next().withDelay(2min); };
    const struct {
        const char *name;
        // The repository retries a dropped connection, a 503 and a time-out once at once (and
        // the transport a dropped connection on a fresh one).
        QList<Loss> lost;
        bool timesOut;
    } cases[] = {{"dropped answer", {dropped, dropped, dropped, dropped}, false},
                 {"5xx", {unavailable, unavailable}, false},
                 {"429", {throttled}, false},
                 {"garbled answer", {garbled}, false},
                 {"time-out", {slow, slow}, true}};
    int recorded = int(summaryNow().repayments().size());
    double reference = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        losses = c.lost;
        const int from = retail.count("POST", kPendingRepaymentsRoute);
        const CustomerCreditRepaymentForm form(1, QStringLiteral("card"),
                                               QStringLiteral("R-%1").arg(reference++),
                                               QStringLiteral("Counter"));
        {
            CustomerCreditController screen(container, customer);
            auto recording = screen.recordRepayment(form, QStringLiteral("ord-1006-1031"));
            // Each attempt waits out its time on the clock; the clock moves on once that
            // attempt has been sent and then until the write gives up.
            for (int seen = 0; c.timesOut && !recording.isReady() && seen < 4;) {
                waitUntil([&] { return recording.isReady() || postsSince(from).size() > seen; },
                          std::chrono::milliseconds(500));
                seen = int(postsSince(from).size());
                clock.advance(61s);
            }
            const CustomerCreditRepaymentOutcome outcome = await(std::move(recording));
            ASSERT_EQ(outcome.status, CustomerCreditRepaymentStatus::uncertain)
                << outcome.message.toStdString();
        } // the screen is left
        drainEvents();

        // Opened again, the credit screen offers that repayment, not a new one.
        CustomerCreditController again(container, customer);
        const std::optional<CustomerCreditPendingRepayment> pending = again.pendingRepayment();
        ASSERT_TRUE(pending);
        EXPECT_EQ(pending->form, form);
        EXPECT_EQ(pending->orderId, QStringLiteral("ord-1006-1031"));
        EXPECT_FALSE(pending->lastFailure.isEmpty());
        const qsizetype lostAnswers = c.lost.size() - losses.size();
        losses.clear();
        const CustomerCreditRepaymentOutcome outcome = await(again.recordRepayment(
            CustomerCreditRepaymentForm(30, QStringLiteral("cash"), std::nullopt, std::nullopt),
            std::nullopt));
        EXPECT_EQ(outcome.status, CustomerCreditRepaymentStatus::recorded);
        EXPECT_FALSE(again.pendingRepayment());

        const QList<RecordedRequest> posts = postsSince(from);
        ASSERT_EQ(posts.size(), lostAnswers + 1) << "each lost answer, then the answer";
        for (const RecordedRequest &post : posts) {
            EXPECT_EQ(QString::fromUtf8(post.header("Idempotency-Key")), pending->idempotencyKey);
            EXPECT_EQ(post.json(), posts.first().json());
        }
        EXPECT_EQ(posts.first().json(),
                  (Json{{"amount", 1},
                        {"payment_method", "card"},
                        {"idempotency_key", pending->idempotencyKey.toStdString()},
                        {"reference", QStringLiteral("R-%1").arg(reference - 1).toStdString()},
                        {"note", "Counter"},
                        {"order_id", "ord-1006-1031"}}));
        const CustomerCreditSummary after = summaryNow();
        EXPECT_EQ(after.repayments().size(), ++recorded) << "recorded once";
    }
    EXPECT_EQ(toCents(summaryNow().creditUsed()), 4500 - 500);
}

TEST_F(CustomerCreditRepaymentsTest, ARepaymentStillRunningWhenItsScreenGoesEndsInTheHolder)
{
    losses = {[](const FakeBackend::Next &next) { return next().withDelay(5s); }};
    const auto repayments = container.notifier(customerCreditRepaymentsProvider);
    {
        CustomerCreditController screen(container, customer);
        auto recording = screen.recordRepayment(
            CustomerCreditRepaymentForm(45, QStringLiteral("cash"), std::nullopt, std::nullopt),
            std::nullopt);
        ASSERT_TRUE(waitUntil([&] { return retail.count("POST", kPendingRepaymentsRoute) == 1; }));
        EXPECT_TRUE(screen.isRepaying());
        // The screen goes while the write runs; its task is left to finish on its own.
    }
    drainEvents();
    CustomerCreditController again(container, customer);
    EXPECT_TRUE(again.isRepaying()) << "the new screen waits for it";
    EXPECT_TRUE(again.pendingRepayment());
    clock.advance(5s);
    ASSERT_TRUE(waitUntil([&] { return !repayments->isRunning(customer); }));
    EXPECT_FALSE(again.pendingRepayment()) << "recorded: nothing left to retry";
    EXPECT_EQ(toCents(summaryNow().creditUsed()), 0);
    EXPECT_EQ(retail.count("POST", kPendingRepaymentsRoute), 1);
}

TEST_F(CustomerCreditRepaymentsTest, ARefusalEndsTheKeyAndTheClearAllForgetsWhatIsPending)
{
    const auto repayments = container.notifier(customerCreditRepaymentsProvider);
    const CustomerCreditRepaymentForm form(5, QStringLiteral("cash"), std::nullopt, std::nullopt);
    losses = {[](const FakeBackend::Next &) {
        return FakeResponse::json(422, Json{{"message", "The amount is more than is owed."}});
    }};
    EXPECT_EQ(await(repayments->record(customer, form, std::nullopt)).status,
              CustomerCreditRepaymentStatus::refused);
    EXPECT_FALSE(repayments->pendingFor(customer));

    losses = {[](const FakeBackend::Next &) { return FakeResponse::json(429, Json::object()); }};
    EXPECT_EQ(await(repayments->record(customer, form, std::nullopt)).status,
              CustomerCreditRepaymentStatus::uncertain);
    const QList<RecordedRequest> posts = retail.requests("POST", kPendingRepaymentsRoute);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_NE(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"))
        << "a refused repayment's key is not reused";
    ASSERT_TRUE(repayments->pendingFor(customer));

    // A store switch: the repayment of this store is not offered, nor sent, in the next.
    await(container.read(clearAllCachesProvider)());
    CustomerCreditController afterSwitch(container, customer);
    EXPECT_FALSE(afterSwitch.pendingRepayment());
    EXPECT_EQ(await(container.notifier(customerCreditRepaymentsProvider)->retry(customer)).status,
              CustomerCreditRepaymentStatus::refused);
    EXPECT_EQ(retail.count("POST", kPendingRepaymentsRoute), 2);
}
