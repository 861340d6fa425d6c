// Refunds: the local eligibility rules in their order, and the refund call turned into a
// result that says when the outcome is unknown, so the screen offers the same refund again;
// such a refund stays held for its order until a definite answer, and the clear-all forgets it.

#include "data/api/http_connection.h"
#include "services/refund_service.h"
#include "session/clear_all_caches_provider.h"
#include "support/backend_session_fixture.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kRefundServicePath = u"/api/v1/orders/:id/refund"_s;

Json refundServiceRefund(double amount, const char *status)
{
    return {{"kind", "refund"}, {"status", status}, {"amount", amount}};
}

RefundRequest refundServiceRequest(QString key, std::int64_t cents,
                                   std::optional<QList<RefundLineItem>> lines = std::nullopt,
                                   std::optional<QString> reason = std::nullopt)
{
    return {.orderId = u"o-1"_s,
            .lines = std::move(lines),
            .reason = std::move(reason),
            .amount = Money::fromCents(cents),
            .idempotencyKey = std::move(key)};
}

class RefundServiceTest : public BackendSessionFixture {
protected:
    std::shared_ptr<RefundService> service() { return container.read(refundServiceProvider); }
};

} // namespace

TEST(RefundEligibilityTest, RulesApplyInOrder)
{
    struct Case {
        const char *name;
        Json order;
        RefundEligibility expected;
    };
    const Case cases[] = {
        {"cancelled before refunded",
         {{"is_cancelled", true}, {"financial_status", "refunded"}, {"is_paid", true}},
         {false, u"Order has been cancelled"_s, 0}},
        {"fully refunded",
         {{"financial_status", "refunded"}, {"is_paid", true}},
         {false, u"Order has already been fully refunded"_s, 0}},
        {"not paid", {{"financial_status", "pending"}}, {false, u"Order has not been paid"_s, 0}},
        {"refunds use it all up",
         {{"is_paid", true},
          {"total_price", 100},
          {"transactions",
           {refundServiceRefund(30, "success"), refundServiceRefund(70, "success")}}},
         {false, u"No payments available to refund"_s, 0}},
        {"a failed refund does not count",
         {{"is_paid", true},
          {"total_price", "100.00"},
          {"transactions",
           {refundServiceRefund(30, "success"),
            refundServiceRefund(70, "failure"),
            {{"kind", "sale"}, {"amount", 100}}}}},
         {true, std::nullopt, 7000}},
        {"partially refunded counts as paid",
         {{"is_paid", false},
          {"financial_status", "partially_refunded"},
          {"total_price", 0.3},
          {"transactions", {refundServiceRefund(0.1, "success")}}},
         {true, std::nullopt, 20}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json order = c.order;
        order["id"] = "o-1";
        EXPECT_EQ(RefundService::checkRefundEligibility(OrderModel::fromJson(order)), c.expected);
    }
}

TEST_F(RefundServiceTest, ResultsOfSuccessRefusalAndUnknownOutcome)
{
    retail.onJson("POST", kRefundServicePath, {{"data", {{"id", "o-1"}}}});
    const RefundResult full = await(service()->send(refundServiceRequest(u"k-1"_s, 4000)));
    EXPECT_TRUE(full.success);
    EXPECT_EQ(full.message, "Refund processed successfully");
    EXPECT_EQ(full.amount, Money::fromCents(4000));
    const RefundResult partial = await(service()->send(refundServiceRequest(
        u"k-2"_s, 1250, QList<RefundLineItem>{{u"l-1"_s, 1, true}}, u"Damaged"_s)));
    EXPECT_EQ(partial.message, "Partial refund processed successfully");
    EXPECT_TRUE(retail.lastRequest().json().contains("line_items"));

    retail.onJson("POST", kRefundServicePath, {{"message", "Refund exceeds balance"}}, 422);
    const RefundResult refused = await(service()->send(refundServiceRequest(u"k-3"_s, 4000)));
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.message, "Refund exceeds balance");
    EXPECT_FALSE(refused.amount);
    EXPECT_FALSE(refused.outcomeUncertain);

    // The server never answers: the refund may have gone through.
    retail.on(
        "POST", kRefundServicePath,
        FakeResponse::json(200, {{"data", {{"id", "o-1"}}}}).withDelay(std::chrono::hours(1)));
    auto running = service()->send(refundServiceRequest(u"k-4"_s, 4000));
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    clock.advance(HttpConnection::kReceiveTimeout);
    const RefundResult timedOut = await(std::move(running));
    EXPECT_FALSE(timedOut.success);
    EXPECT_TRUE(timedOut.outcomeUncertain);
    EXPECT_EQ(timedOut.message, "Connection timed out. Please try again.");
}

TEST_F(RefundServiceTest, ARefundIsHeldForItsOrderUntilADefiniteAnswer)
{
    struct Case {
        const char *name;
        FakeResponse answer;
        bool success;
        bool uncertain;
    };
    const Case cases[] = {
        {"refunded", FakeResponse::json(200, {{"data", {{"id", "o-1"}}}}), true, false},
        {"refused", FakeResponse::json(422, {{"message", "Refund exceeds balance"}}), false, false},
        {"too many requests is not a refusal", FakeResponse::json(429, {{"message", "Slow down"}}),
         false, true},
        {"server error", FakeResponse::json(503, {{"message", "Down"}}), false, true},
        {"a captive portal's page", FakeResponse::raw(200, "<html>Sign in</html>", "text/html"),
         false, true},
        {"an answer without its record", FakeResponse::json(200, Json::object()), false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        container.read(pendingRefundsProvider)->clear();
        retail.on("POST", kRefundServicePath, c.answer);
        const QList<RefundLineItem> lines{{u"l-1"_s, 1, true}};
        const RefundResult result =
            await(service()->send(refundServiceRequest(u"key-1"_s, 1250, lines, u"Damaged"_s)));
        EXPECT_EQ(result.success, c.success);
        EXPECT_EQ(result.outcomeUncertain, c.uncertain);
        const std::optional<RefundRequest> held = service()->pendingRefund(u"o-1"_s);
        ASSERT_EQ(held.has_value(), c.uncertain);
        if (held) {
            EXPECT_EQ(held->idempotencyKey, "key-1");
            EXPECT_EQ(held->amount, Money::fromCents(1250));
            ASSERT_TRUE(held->lines.has_value());
            EXPECT_EQ(held->lines->first().lineItemId, "l-1");
            EXPECT_EQ(held->reason, u"Damaged"_s);
        }
    }
}

namespace {

class RefundServiceForgetTest : public SessionRestoreFixture {
protected:
    RefundServiceForgetTest()
    {
        overrideAuth(container, AuthState({.status = AuthStatus::staffLoggedIn,
                                           .selectedStore = StoreModel({.id = "s1", .name = "R"}),
                                           .selectedStoreBackend = StoreBackend::retail}));
    }
};

} // namespace

TEST_F(RefundServiceForgetTest, TheClearAllForgetsAHeldRefund)
{
    retail.onJson("POST", kRefundServicePath, {{"message", "Down"}}, 503);
    const auto service = container.read(refundServiceProvider);
    EXPECT_TRUE(await(service->send(refundServiceRequest(u"k-1"_s, 4000))).outcomeUncertain);
    const auto held = container.read(pendingRefundsProvider);
    ASSERT_FALSE(held->isEmpty());

    await(container.read(clearAllCachesProvider)());

    EXPECT_TRUE(held->isEmpty()) << "its forget step emptied it";
    EXPECT_FALSE(container.read(refundServiceProvider)->pendingRefund(u"o-1"_s));
}
