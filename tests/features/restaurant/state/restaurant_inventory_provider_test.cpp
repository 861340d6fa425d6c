// The ingredient inventory holder over the demo bistro on loopback: five sections read side by
// side, a failed section keeping its rows and only its own error, a section asked again while
// it loads joining it (and read once more when a write finished meanwhile), one write at a
// time with a full reload after it, and a stock write whose outcome is unknown resent under its
// key and booked once.

#include "features/restaurant/inventory/state/restaurant_inventory_provider.h"

#include "data/repositories/restaurant/restaurant_inventory_repository.h"
#include "foundation/state/store_scoped_forget.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra {
namespace {

class RestaurantInventoryProviderTest : public test::BackendSessionFixture {
protected:
    RestaurantInventoryProviderTest()
    {
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        test::registerDemoRestaurantInventoryRoutes(restaurant);
        holder = std::make_shared<RestaurantInventoryNotifier>(
            container.read(restaurantInventoryRepositoryProvider),
            [this] { return u"key-%1"_s.arg(++keys); });
    }

    const InventoryStockRow *stockRow(const QString &ingredientId, const QString &location) const
    {
        for (const InventoryStockRow &row : holder->state().stock)
            if (row.ingredientId == ingredientId && row.locationOrMain() == location)
                return &row;
        return nullptr;
    }

    int keys = 0;
    std::shared_ptr<RestaurantInventoryNotifier> holder;
};

} // namespace

TEST_F(RestaurantInventoryProviderTest, ALoadReadsTheFiveSectionsSideBySide)
{
    auto loading = holder->load();
    EXPECT_TRUE(holder->state().isLoading);
    EXPECT_EQ(holder->state().loadingSections.size(), 5);
    test::await(std::move(loading));
    const RestaurantInventoryState &state = holder->state();
    EXPECT_FALSE(state.isLoading);
    EXPECT_TRUE(state.loadingSections.isEmpty());
    EXPECT_EQ(state.ingredients.size(), 40);
    EXPECT_EQ(state.suppliers.size(), 4);
    EXPECT_EQ(state.purchaseOrders.size(), 6);
    EXPECT_EQ(state.waste.size(), 26);
    ASSERT_NE(stockRow(u"1"_s, u"main"_s), nullptr);
    EXPECT_EQ(stockRow(u"1"_s, u"main"_s)->quantity, 24);
    EXPECT_TRUE(state.sectionErrors.isEmpty());
}

TEST_F(RestaurantInventoryProviderTest, AFailedSectionKeepsItsRowsAndOnlyItsError)
{
    test::await(holder->load());
    const QList<InventoryStockRow> before = holder->state().stock;
    // Stock's second page fails and answers late; ingredients answer at once.
    restaurant.on("GET", u"/api/v1/inventory"_s,
                  [](const test::RecordedRequest &request, const test::RouteParams &) {
                      if (request.queryValue(u"page"_s) == u"1"_s)
                          return test::FakeResponse::json(
                              200, Json{{"data", Json::array({{{"name", "Only"}}})},
                                        {"meta", {{"last_page", 2}}}});
                      test::FakeResponse failed = test::FakeResponse::json(
                          500, Json{{"message", "Stock is being recounted."}});
                      failed.delay = 1s;
                      return failed;
                  });
    auto stock = holder->loadSection(u"stock"_s);
    auto ingredients = holder->loadSection(u"ingredients"_s);
    test::await(std::move(ingredients));
    EXPECT_TRUE(holder->state().isLoading) << "stock is still loading";
    EXPECT_EQ(holder->state().loadingSections, QSet<QString>{u"stock"_s});
    clock.advance(1s);
    test::await(std::move(stock));
    const RestaurantInventoryState &state = holder->state();
    EXPECT_FALSE(state.isLoading);
    EXPECT_EQ(state.stock, before) << "the rows of the page read are dropped";
    EXPECT_EQ(state.sectionErrors,
              (QMap<QString, QString>{{u"stock"_s, u"Stock is being recounted."_s}}));
    EXPECT_EQ(state.ingredients.size(), 40);

    // The next load of the section clears its error.
    test::registerDemoRestaurantInventoryRoutes(restaurant);
    test::await(holder->loadSection(u"stock"_s));
    EXPECT_TRUE(holder->state().sectionErrors.isEmpty());
}

TEST_F(RestaurantInventoryProviderTest, ASectionAskedTwiceWhileLoadingSendsOneSeries)
{
    auto first = holder->loadSection(u"waste"_s);
    auto second = holder->loadSection(u"waste"_s);
    test::await(std::move(second));
    test::await(std::move(first));
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/waste"_s), 3);
    EXPECT_EQ(holder->state().waste.size(), 26);
}

TEST_F(RestaurantInventoryProviderTest, TheReloadAfterAWriteNeverKeepsTheRowsFromBeforeIt)
{
    test::await(holder->load());
    // Waste's first page is read before the write and answered late.
    bool delayed = false;
    restaurant.onFilter("GET", u"/api/v1/waste"_s,
                        [&delayed](const test::RecordedRequest &, const test::RouteParams &,
                                   const test::FakeBackend::Next &next) {
                            test::FakeResponse response = next();
                            if (!delayed) {
                                delayed = true;
                                response.delay = 1s;
                            }
                            return response;
                        });
    auto stale = holder->loadSection(u"waste"_s);
    ASSERT_TRUE(test::waitUntil([this] { return restaurant.pendingResponses() == 1; }));
    auto writing = holder->recordWaste(u"1"_s, u"main"_s, 0.5, u"spoilage"_s);
    ASSERT_TRUE(
        test::waitUntil([this] { return restaurant.count("POST", u"/api/v1/waste"_s) == 1; }));
    clock.advance(1s);
    EXPECT_EQ(test::await(std::move(writing)), RestaurantInventoryWrite::saved);
    test::await(std::move(stale));
    const QList<InventoryWasteEntry> &waste = holder->state().waste;
    ASSERT_EQ(waste.size(), 27);
    EXPECT_EQ(waste.first().title, u"Tomatoes"_s) << "the entry the write made, read after it";
    EXPECT_FALSE(holder->state().isSaving);
}

TEST_F(RestaurantInventoryProviderTest, OneWriteRunsAtATimeAndReloadsEverySection)
{
    test::await(holder->load());
    restaurant.clearRequests();
    restaurant.onFilter("POST", u"/api/v1/inventory/adjust"_s,
                        [](const test::RecordedRequest &, const test::RouteParams &,
                           const test::FakeBackend::Next &next) {
                            test::FakeResponse response = next();
                            response.delay = 1s;
                            return response;
                        });
    auto first = holder->adjust(-2.5, u"1"_s, u"main"_s, std::nullopt);
    EXPECT_TRUE(holder->state().isSaving);
    EXPECT_EQ(test::await(holder->adjust(1, u"2"_s, u"main"_s, u"x"_s)),
              RestaurantInventoryWrite::busy);
    EXPECT_EQ(test::await(holder->deleteSupplier(u"sup-1"_s)), RestaurantInventoryWrite::busy);
    ASSERT_TRUE(test::waitUntil([this] { return restaurant.pendingResponses() == 1; }));
    clock.advance(1s);
    EXPECT_EQ(test::await(std::move(first)), RestaurantInventoryWrite::saved);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/inventory/adjust"_s), 1);
    EXPECT_EQ(restaurant.count("DELETE", u"/api/v1/suppliers/:id"_s), 0);
    EXPECT_EQ(restaurant.lastRequest().method, "GET") << "a reload follows";
    for (const QString &path :
         {u"/api/v1/inventory"_s, u"/api/v1/ingredients"_s, u"/api/v1/suppliers"_s,
          u"/api/v1/purchase-orders"_s, u"/api/v1/waste"_s})
        EXPECT_GE(restaurant.count("GET", path), 1) << path.toStdString();
    EXPECT_EQ(stockRow(u"1"_s, u"main"_s)->quantity, 21.5);
    EXPECT_FALSE(holder->state().isSaving);
}

TEST_F(RestaurantInventoryProviderTest, ARefusedWriteSaysWhyAndReloadsNothing)
{
    test::await(holder->load());
    restaurant.clearRequests();
    EXPECT_EQ(test::await(holder->recordWaste(u"1"_s, u"main"_s, 0.001, u"spoilage"_s)),
              RestaurantInventoryWrite::failed);
    EXPECT_EQ(holder->state().error, u"The quantity must be at least 0.01."_s);
    EXPECT_FALSE(holder->state().uncertainWrite);
    EXPECT_EQ(restaurant.requests().size(), 1) << "no reload after a refusal";
    holder->clearError();
    EXPECT_FALSE(holder->state().error);

    // A failure that carries no application error reads as the fallback.
    EXPECT_EQ(
        RestaurantInventoryNotifier::messageOf(std::make_exception_ptr(std::runtime_error("boom"))),
        RestaurantInventoryNotifier::fallbackMessage());
}

TEST_F(RestaurantInventoryProviderTest, AnAdjustmentAnswered503IsResentUnderItsKeyAndBookedOnce)
{
    test::await(holder->load());
    // The server books the adjustment, then its answer is lost in a 503.
    bool lose = true;
    restaurant.onFilter("POST", u"/api/v1/inventory/adjust"_s,
                        [&lose](const test::RecordedRequest &, const test::RouteParams &,
                                const test::FakeBackend::Next &next) {
                            test::FakeResponse response = next();
                            if (std::exchange(lose, false))
                                return test::FakeResponse::json(503, Json{{"message", "Busy"}});
                            return response;
                        });
    restaurant.clearRequests();
    EXPECT_EQ(test::await(holder->adjust(-2.5, u"1"_s, u"main"_s, u"Bruised"_s)),
              RestaurantInventoryWrite::uncertain);
    EXPECT_EQ(holder->state().error, RestaurantInventoryNotifier::uncertainMessage());
    ASSERT_TRUE(holder->state().uncertainWrite);
    EXPECT_GE(restaurant.count("GET", u"/api/v1/inventory"_s), 1) << "the hub reloads";
    EXPECT_EQ(stockRow(u"1"_s, u"main"_s)->quantity, 21.5) << "the server did book it";

    EXPECT_EQ(test::await(holder->retryUncertainWrite()), RestaurantInventoryWrite::saved);
    const QList<test::RecordedRequest> posts =
        restaurant.requests("POST", u"/api/v1/inventory/adjust"_s);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts.at(0).header("Idempotency-Key"), "key-1");
    EXPECT_EQ(posts.at(1).header("Idempotency-Key"), "key-1");
    EXPECT_EQ(posts.at(1).body, posts.at(0).body);
    EXPECT_EQ(stockRow(u"1"_s, u"main"_s)->quantity, 21.5) << "moved once";
    EXPECT_FALSE(holder->state().uncertainWrite);
    EXPECT_FALSE(holder->state().error);

    // The next confirmed change is a new write under a new key.
    EXPECT_EQ(test::await(holder->adjust(1, u"1"_s, u"main"_s, std::nullopt)),
              RestaurantInventoryWrite::saved);
    EXPECT_EQ(restaurant.lastRequest().method, "GET");
    EXPECT_EQ(
        restaurant.requests("POST", u"/api/v1/inventory/adjust"_s).last().header("Idempotency-Key"),
        "key-2");
    EXPECT_EQ(stockRow(u"1"_s, u"main"_s)->quantity, 22.5);
}

TEST_F(RestaurantInventoryProviderTest, AnUnreadableAnswerToACountIsUncertainToo)
{
    test::await(holder->load());
    restaurant.onFilter("POST", u"/api/v1/inventory/count"_s,
                        [](const test::RecordedRequest &, const test::RouteParams &,
                           const test::FakeBackend::Next &next) {
                            next();
                            return test::FakeResponse::raw(200, "<html>portal</html>", "text/html");
                        });
    EXPECT_EQ(test::await(holder->countStock({{u"1"_s, 30}}, u"bar"_s)),
              RestaurantInventoryWrite::uncertain);
    ASSERT_TRUE(holder->state().uncertainWrite);
    EXPECT_EQ(holder->state().uncertainWrite->location, u"bar"_s);
    EXPECT_EQ(stockRow(u"1"_s, u"bar"_s)->quantity, 30);
}

TEST_F(RestaurantInventoryProviderTest, TheClearAllForgetsTheInventory)
{
    test::await(container.notifier(restaurantInventoryProvider)->load());
    ASSERT_FALSE(container.read(restaurantInventoryProvider).stock.isEmpty());
    for (const ForgetStep &step : StoreScopedForget::steps(ForgetStage::repositories))
        test::await(step(&container, LifeToken()));
    EXPECT_EQ(container.read(restaurantInventoryProvider), RestaurantInventoryState{});
}

} // namespace kelvra
