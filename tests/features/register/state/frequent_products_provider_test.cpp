// Quick pick's best sellers: one request of 20, fresh for five whole minutes on the clock,
// quick refreshes joined, and an answer of the wrong shape failing without losing the list.

#include "features/register/state/frequent_products_provider.h"

#include "features/auth/state/auth_provider.h"

#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "session/clear_all_caches_provider.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kFrequentRoute = QStringLiteral("/api/v1/products/frequent");

Json frequentItem(const char *id, Json sold)
{
    return Json{{"product", {{"id", id}, {"title", id}, {"status", "active"}}},
                {"stats", {{"total_quantity_sold", std::move(sold)}, {"total_revenue", 10.5}}}};
}

Json frequentAnswer(Json items)
{
    return Json{{"data", {{"products", std::move(items)}}}};
}

class FrequentProductsNotifierTest : public SessionRestoreFixture {
protected:
    FrequentProductsNotifierTest() { overrideAuth(container); }

    std::shared_ptr<FrequentProductsNotifier> settledHolder()
    {
        auto holder = container.notifier(frequentProductsProvider);
        EXPECT_TRUE(waitUntil([&] { return holder->tasks().isIdle(); }));
        return holder;
    }
    int gets() { return retail.count("GET", kFrequentRoute); }
};

} // namespace

TEST_F(FrequentProductsNotifierTest, OneRequestOfTwentyThenNoneForFiveWholeMinutes)
{
    retail.onJson("GET", kFrequentRoute,
                  frequentAnswer(Json::array({frequentItem("p-7", 64), frequentItem("p-1", 48)})));
    const auto holder = settledHolder();

    ASSERT_EQ(gets(), 1);
    EXPECT_EQ(retail.lastRequest().queryValue("limit"), "20");
    const FrequentProductsState &state = holder->state();
    ASSERT_EQ(state.products.size(), 2);
    EXPECT_EQ(state.products.at(0).model.id(), "p-7");
    EXPECT_EQ(state.products.at(0).soldQuantity, 64);
    EXPECT_EQ(state.lastFetched, clock.now());
    EXPECT_FALSE(state.isLoading);

    clock.advance(4min + 59s);
    await(holder->load());
    EXPECT_EQ(gets(), 1) << "four whole minutes: still fresh";

    clock.advance(1s);
    await(holder->load());
    EXPECT_EQ(gets(), 2) << "five whole minutes: loads again";

    clock.advance(2min);
    await(holder->refresh());
    EXPECT_EQ(gets(), 3) << "a refresh loads whatever the age";
}

TEST_F(FrequentProductsNotifierTest, QuickRefreshesShareOneRequest)
{
    retail.onJson("GET", kFrequentRoute, frequentAnswer(Json::array({frequentItem("p-1", 3)})));
    const auto holder = settledHolder();
    ASSERT_EQ(gets(), 1);

    retail.on("GET", kFrequentRoute,
              FakeResponse::json(200, frequentAnswer(Json::array({frequentItem("p-2", 5)})))
                  .withDelay(1s));
    auto first = holder->refresh();
    auto second = holder->refresh();
    ASSERT_TRUE(waitUntil([&] { return gets() == 2; }));
    EXPECT_TRUE(holder->state().isLoading);
    clock.advance(1s);
    await(std::move(first));
    await(std::move(second));
    EXPECT_EQ(gets(), 2);
    EXPECT_EQ(holder->state().products.at(0).model.id(), "p-2");
}

TEST_F(FrequentProductsNotifierTest, AnAnswerOfTheWrongShapeKeepsTheEarlierList)
{
    retail.onJson("GET", kFrequentRoute, frequentAnswer(Json::array({frequentItem("p-1", 3)})));
    const auto holder = settledHolder();
    const QDateTime fetched = *holder->state().lastFetched;

    clock.advance(1min);
    retail.onJson("GET", kFrequentRoute, frequentAnswer(Json::array({frequentItem("p-2", "7")})));
    await(holder->refresh());
    EXPECT_EQ(gets(), 2);
    ASSERT_EQ(holder->state().products.size(), 1);
    EXPECT_EQ(holder->state().products.at(0).model.id(), "p-1");
    ASSERT_TRUE(holder->state().error);
    EXPECT_TRUE(holder->state().error->contains("total_quantity_sold"))
        << holder->state().error->toStdString();
    EXPECT_FALSE(holder->state().isLoading);

    // The next load starts without the old error and ends without one.
    retail.onJson("GET", kFrequentRoute, frequentAnswer(Json::array({frequentItem("p-2", 7)})));
    await(holder->refresh());
    EXPECT_FALSE(holder->state().error);
    EXPECT_EQ(holder->state().products.at(0).soldQuantity, 7);
    EXPECT_NE(holder->state().lastFetched, fetched);
}

TEST_F(FrequentProductsNotifierTest, AFailedFirstLoadLeavesNothingAndTheErrorStatus)
{
    retail.onJson("GET", kFrequentRoute, Json{{"message", "Server error"}}, 500);
    const auto holder = settledHolder();
    EXPECT_TRUE(holder->state().isEmpty());
    ASSERT_TRUE(holder->state().error);
    EXPECT_TRUE(holder->state().error->contains("Server error"))
        << holder->state().error->toStdString();
    EXPECT_FALSE(holder->state().lastFetched);

    // Nothing fresh is held: the next load asks again.
    await(holder->load());
    EXPECT_EQ(gets(), 2);
}

TEST_F(FrequentProductsNotifierTest, TheDemoBestSellersReadAndTheClearAllDiscardsThem)
{
    seed({{"auth_token", "demo-token"}});
    registerDemoCatalogueRoutes(retail);
    registerDemoPopularRoutes(retail);
    const auto holder = settledHolder();
    ASSERT_FALSE(holder->state().error) << holder->state().error->toStdString();
    ASSERT_EQ(holder->state().products.size(), 4);
    EXPECT_EQ(holder->state().products.at(0).model.id(), "p-7");
    EXPECT_GT(holder->state().products.at(0).soldQuantity, 0);

    await(container.read(clearAllCachesProvider)());
    const auto next = settledHolder();
    EXPECT_NE(next, holder);
    EXPECT_EQ(gets(), 2) << "the new holder loads at once";
}

TEST(FrequentProductsNotifierAnswer, ReadsStrictly)
{
    struct Case {
        const char *name;
        Json answer;
        int products; // -1: the answer is refused
        std::int64_t firstSold = 0;
    };
    const Json product{{"id", "p-1"}, {"title", "Tea"}};
    const Case cases[] = {
        {"no data", Json::object(), 0},
        {"data without products", Json{{"data", Json::object()}}, 0},
        {"null products", Json{{"data", {{"products", nullptr}}}}, 0},
        {"item without stats", frequentAnswer(Json::array({{{"product", product}}})), 1, 0},
        {"stats without a quantity",
         frequentAnswer(Json::array({{{"product", product}, {"stats", {{"order_count", 2}}}}})), 1,
         0},
        {"a whole quantity", frequentAnswer(Json::array({frequentItem("p-1", 12)})), 1, 12},
        {"data as a list", Json{{"data", Json::array()}}, -1},
        {"products as an object", Json{{"data", {{"products", Json::object()}}}}, -1},
        {"an item that is no object", frequentAnswer(Json::array({"p-1"})), -1},
        {"no product", frequentAnswer(Json::array({{{"stats", Json::object()}}})), -1},
        {"product as a text", frequentAnswer(Json::array({{{"product", "p-1"}}})), -1},
        {"stats as a list",
         frequentAnswer(Json::array({{{"product", product}, {"stats", Json::array()}}})), -1},
        {"quantity as text", frequentAnswer(Json::array({frequentItem("p-1", "12")})), -1},
        {"quantity as a real", frequentAnswer(Json::array({frequentItem("p-1", 12.0)})), -1},
        {"revenue as text",
         frequentAnswer(
             Json::array({{{"product", product}, {"stats", {{"total_revenue", "10"}}}}})),
         -1},
        {"order count as a real",
         frequentAnswer(Json::array({{{"product", product}, {"stats", {{"order_count", 2.5}}}}})),
         -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.products < 0) {
            EXPECT_ANY_THROW(frequentProductsFromAnswer(c.answer));
            continue;
        }
        const QList<FrequentProduct> read = frequentProductsFromAnswer(c.answer);
        ASSERT_EQ(read.size(), c.products);
        if (!read.isEmpty()) {
            EXPECT_EQ(read.first().soldQuantity, c.firstSold);
        }
    }
}
