// The payments holder over the bistro's demo payment routes on loopback and the session
// holder: pages and filters as sent and shown, the answers that fail a page, overlapping loads,
// and refunds: one at a time, the list reloaded after one, and a load never touching an
// outstanding refund.

#include "features/restaurant/payments/state/payments_provider.h"

#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kPaymentsTestListPath = u"/api/v1/payments"_s;

Json paymentsTestTransaction(const char *id, const char *restaurant = "21")
{
    return Json{{"id", id},
                {"restaurant_id", restaurant},
                {"order_id", std::string("ro-") + id},
                {"currency", "MVR"},
                {"method", "cash"},
                {"status", "completed"},
                {"processing_mode", "manual"},
                {"created_at", "2026-12-01T10:00:00Z"},
                {"total_amount", 10},
                {"tip_amount", 0},
                {"refunded_amount", 0},
                {"refundable_amount", 10},
                {"refundable_tip", 0},
                {"can_refund", true},
                {"refunds", Json::array()}};
}

class PaymentsProviderTest : public SessionHolderFixture {
protected:
    PaymentsProviderTest()
    {
        registerDemoRestaurantRoutes(restaurant);
        registerDemoRestaurantHistoryRoutes(restaurant, clock.now());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, QString::fromLatin1(demo::kBistroId));
        start(session(u"21"_s));
        // The entry lives while something listens.
        m_keep = container.listen(paymentsProvider, [](const auto *, const auto &) {});
    }

    static AuthState session(const QString &storeId)
    {
        return AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel({.id = storeId, .name = "Kelvra Demo Bistro"}),
             .staff = StaffModel({.id = "601", .name = "Fathimath Zahir"}),
             .selectedStoreBackend = StoreBackend::restaurant});
    }

    std::shared_ptr<PaymentsNotifier> payments() { return container.notifier(paymentsProvider); }
    PaymentsState loaded(std::optional<PaymentsFilter> filter = std::nullopt, int page = 1)
    {
        await(payments()->load(std::move(filter), page));
        return container.read(paymentsProvider);
    }

    Subscription m_keep;
};

} // namespace

TEST_F(PaymentsProviderTest, PagesTheDemoPaymentsUnderAFilter)
{
    const PaymentsState first = loaded();
    ASSERT_FALSE(first.error) << first.error->toStdString();
    EXPECT_FALSE(first.loading);
    EXPECT_EQ(first.transactions.size(), 25);
    EXPECT_GT(first.lastPage, 1);
    EXPECT_EQ(first.total > 25, true);

    const PaymentsState second = loaded(std::nullopt, 2);
    EXPECT_EQ(second.page, 2);
    EXPECT_NE(second.transactions.first().id(), first.transactions.first().id());

    PaymentsFilter cash;
    cash.method = u"cash"_s;
    cash.search = QString();
    const PaymentsState filtered = loaded(cash);
    EXPECT_EQ(filtered.filter, cash);
    EXPECT_EQ(filtered.page, 1);
    ASSERT_FALSE(filtered.transactions.isEmpty());
    for (const PaymentTransaction &t : filtered.transactions)
        EXPECT_EQ(t.method(), u"cash"_s);
    const RecordedRequest sent = restaurant.requests("GET", kPaymentsTestListPath).last();
    EXPECT_EQ(sent.rawQuery, "method=cash&page=1&per_page=25");

    // A load without a filter keeps the one in force.
    const PaymentsState again = loaded(std::nullopt, 1);
    EXPECT_EQ(again.filter, cash);
}

TEST_F(PaymentsProviderTest, ABadAnswerFailsTheWholePage)
{
    struct Case {
        const char *name;
        Json answer;
        int status;
        QString error;
    };
    const Case cases[] = {
        {"total as text",
         Json{{"data", Json::array({paymentsTestTransaction("p1")})},
              {"meta", {{"last_page", 1}, {"total", "1"}}}},
         200, u"Invalid transaction list response."_s},
        {"another restaurant's payment",
         Json{{"data",
               Json::array({paymentsTestTransaction("p1"), paymentsTestTransaction("p2", "22")})},
              {"meta", {{"last_page", 1}, {"total", 2}}}},
         200, u"Transaction restaurant does not match the selected restaurant."_s},
        {"an element that is no object",
         Json{{"data", Json::array({7})}, {"meta", {{"last_page", 1}, {"total", 1}}}}, 200,
         u"Invalid transaction response."_s},
        {"service failure", Json{{"message", "boom"}}, 503,
         u"The payment service could not complete the request. Review transactions before "
         "retrying."_s},
        {"refusal with a message", Json{{"message", "Managers only."}}, 403, u"Managers only."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.onJson("GET", kPaymentsTestListPath, c.answer, c.status);
        const PaymentsState failed = loaded(std::nullopt, 3);
        EXPECT_EQ(failed.error, c.error);
        EXPECT_TRUE(failed.transactions.isEmpty());
        EXPECT_EQ(failed.page, 1);
        EXPECT_EQ(failed.lastPage, 1);
        EXPECT_EQ(failed.total, 0);
    }
}

TEST_F(PaymentsProviderTest, OnlyTheNewestOfOverlappingLoadsIsShown)
{
    restaurant.on(
        "GET", kPaymentsTestListPath, [](const RecordedRequest &request, const RouteParams &) {
            const bool slow = request.queryValue(u"method"_s) == u"card"_s;
            Json answer{{"data", Json::array({paymentsTestTransaction(slow ? "slow" : "fast")})},
                        {"meta", {{"last_page", 1}, {"total", 1}}}};
            return FakeResponse::json(200, answer).withDelay(slow ? 2s : 0s);
        });
    PaymentsFilter card;
    card.method = u"card"_s;
    PaymentsFilter cash;
    cash.method = u"cash"_s;
    auto older = payments()->load(card);
    await(payments()->load(cash));
    clock.advance(3s);
    await(std::move(older));
    const PaymentsState shown = container.read(paymentsProvider);
    ASSERT_EQ(shown.transactions.size(), 1);
    EXPECT_EQ(shown.transactions.first().id(), u"fast"_s);
    EXPECT_EQ(shown.filter, cash);
}

TEST_F(PaymentsProviderTest, RefundsRunOneAtATimeAndLoadsLeaveThemAlone)
{
    loaded();
    const QString paymentId = container.read(paymentsProvider).transactions.first().id();
    restaurant.onFilter("POST", u"/api/v1/payments/:id/refund"_s,
                        [](const RecordedRequest &, const RouteParams &,
                           const FakeBackend::Next &next) { return next().withDelay(2s); });

    auto first = payments()->refund(paymentId, Money::fromCents(100), Money(), u"Cold soup"_s,
                                    u"rq-1"_s, {});
    ASSERT_TRUE(
        waitUntil([&] { return restaurant.count("POST", u"/api/v1/payments/:id/refund"_s) == 1; }));
    EXPECT_TRUE(container.read(paymentsProvider).refunding);

    // A failed load while the refund is out does not clear its flag.
    restaurant.onJson("GET", kPaymentsTestListPath, Json{{"message", "down"}}, 500);
    const PaymentsState duringLoad = loaded();
    EXPECT_TRUE(duringLoad.error);
    EXPECT_TRUE(duringLoad.refunding);

    const PaymentsState before = container.read(paymentsProvider);
    try {
        await(payments()->refund(paymentId, Money::fromCents(100), Money(), u"Again"_s, u"rq-2"_s,
                                 {}));
        ADD_FAILURE() << "a second refund went out";
    } catch (const PaymentRefundBusyError &) {
        EXPECT_EQ(paymentError(std::current_exception()),
                  u"Another refund is already being recorded."_s);
        EXPECT_FALSE(paymentRefundUncertain(std::current_exception()));
    }
    EXPECT_EQ(container.read(paymentsProvider), before);

    // Success reloads the page before the call completes.
    const int listsBefore = restaurant.count("GET", kPaymentsTestListPath);
    clock.advance(3s);
    await(std::move(first));
    const PaymentsState after = container.read(paymentsProvider);
    EXPECT_FALSE(after.refunding);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/payments/:id/refund"_s), 1);
    EXPECT_EQ(restaurant.count("GET", kPaymentsTestListPath), listsBefore + 1);
}

TEST_F(PaymentsProviderTest, UncertainRefundOutcomes)
{
    loaded();
    const QString paymentId = container.read(paymentsProvider).transactions.first().id();
    struct Case {
        const char *name;
        FakeResponse answer;
        bool uncertain;
        QString text;
    };
    const Case cases[] = {
        {"503", FakeResponse::json(503, Json{{"message", "x"}}), true,
         u"The payment service could not complete the request. Review transactions before "
         "retrying."_s},
        {"408", FakeResponse::json(408, Json{{"message", "Too slow."}}), true, u"Too slow."_s},
        {"200 without success", FakeResponse::json(200, Json{{"data", Json::object()}}), true,
         u"Refund recording was not confirmed."_s},
        {"422", FakeResponse::json(422, Json{{"message", "Too much."}}), false, u"Too much."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.on("POST", u"/api/v1/payments/:id/refund"_s, c.answer);
        try {
            await(
                payments()->refund(paymentId, Money::fromCents(100), Money(), u"r"_s, u"rq"_s, {}));
            ADD_FAILURE() << "recorded";
        } catch (...) {
            EXPECT_EQ(paymentRefundUncertain(std::current_exception()), c.uncertain);
            EXPECT_EQ(paymentError(std::current_exception()), c.text);
        }
        EXPECT_FALSE(container.read(paymentsProvider).refunding);
    }
}

TEST_F(PaymentsProviderTest, ARestaurantChangeDropsTheOldHoldersAnswer)
{
    restaurant.onFilter("GET", kPaymentsTestListPath,
                        [](const RecordedRequest &, const RouteParams &,
                           const FakeBackend::Next &next) { return next().withDelay(2s); });
    const std::shared_ptr<PaymentsNotifier> old = payments();
    PaymentsFilter cash;
    cash.method = u"cash"_s;
    auto loading = old->load(cash);
    ASSERT_TRUE(waitUntil([this] { return restaurant.count("GET", kPaymentsTestListPath) == 1; }));
    start(session(u"22"_s));
    clock.advance(3s);
    await(std::move(loading));
    EXPECT_NE(payments(), old);
    const PaymentsState fresh = container.read(paymentsProvider);
    EXPECT_TRUE(fresh.transactions.isEmpty());
    EXPECT_EQ(fresh.filter, PaymentsFilter{});
    EXPECT_EQ(payments()->restaurantId(), u"22"_s);
}
