// The food-safety holder over the demo bistro on loopback: the four logs read side by side
// (the expiring ones for seven days, read from "batches" without "data"), one failing list
// keeping all four, the two writes' bodies, a refused write reloading nothing, and the clear-all.

#include "features/restaurant/inventory/state/food_safety_provider.h"

#include "data/repositories/restaurant/food_safety_repository.h"
#include "foundation/state/store_scoped_forget.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

class FoodSafetyProviderTest : public test::BackendSessionFixture {
protected:
    FoodSafetyProviderTest()
    {
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        test::registerDemoRestaurantFoodSafetyRoutes(restaurant);
        holder = std::make_shared<FoodSafetyNotifier>(container.read(foodSafetyRepositoryProvider));
    }
    std::shared_ptr<FoodSafetyNotifier> holder;
};

} // namespace

TEST_F(FoodSafetyProviderTest, ALoadReadsTheFourLogs)
{
    auto loading = holder->load();
    EXPECT_TRUE(holder->state().isLoading);
    test::await(std::move(loading));
    const FoodSafetyState &state = holder->state();
    EXPECT_FALSE(state.isLoading);
    ASSERT_EQ(state.temperatures.size(), 4);
    EXPECT_EQ(state.temperatures.at(0).reading(), u"150°F"_s) << "the newest first";
    int flagged = 0;
    for (const FoodSafetyTemperature &reading : state.temperatures)
        flagged += reading.outOfRange ? 1 : 0;
    EXPECT_EQ(flagged, 1);
    EXPECT_EQ(state.checklists.size(), 3);
    EXPECT_EQ(state.batches.size(), 5);
    EXPECT_EQ(state.expiring.size(), 3) << "three batches expire within the week";
    EXPECT_EQ(restaurant.requests("GET", u"/api/v1/food-safety/batches/expiring"_s).at(0).rawQuery,
              "days=7");
    EXPECT_EQ(restaurant.lastRequest().header("X-Restaurant-Id"), "21");
}

TEST_F(FoodSafetyProviderTest, OneFailingListKeepsAllFour)
{
    test::await(holder->load());
    const FoodSafetyState before = holder->state();
    restaurant.on("GET", u"/api/v1/food-safety/checklists"_s,
                  test::FakeResponse::json(500, Json{{"message", "Checklists are offline."}}));
    test::await(holder->load());
    EXPECT_EQ(holder->state().error, u"Checklists are offline."_s);
    EXPECT_EQ(holder->state().temperatures, before.temperatures);
    EXPECT_EQ(holder->state().batches, before.batches);
    holder->clearError();
    EXPECT_FALSE(holder->state().error);
}

TEST_F(FoodSafetyProviderTest, TheWritesSendTheirBodiesAndReload)
{
    test::await(holder->load());
    struct Case {
        double temperature;
        std::optional<QString> note;
        const char *body;
    };
    const Case cases[] = {
        {38, std::nullopt, R"({"equipment_id":"fridge-1","temperature":38})"},
        {-2.5, u"After restock"_s,
         R"({"equipment_id":"fridge-1","temperature":-2.5,"note":"After restock"})"},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(test::await(holder->logTemperature(u"fridge-1"_s, c.note, c.temperature)));
        EXPECT_EQ(restaurant.requests("POST", u"/api/v1/food-safety/temperatures"_s).last().body,
                  c.body);
    }
    EXPECT_EQ(holder->state().temperatures.size(), 6) << "read again after each";
    EXPECT_TRUE(holder->state().temperatures.at(0).outOfRange) << "-2.5 °F in the fridge";

    EXPECT_TRUE(test::await(holder->quarantineBatch(u"b-1"_s, u"Seal broken"_s)));
    EXPECT_EQ(
        restaurant.requests("POST", u"/api/v1/food-safety/batches/:id/quarantine"_s).last().rawPath,
        "/api/v1/food-safety/batches/b-1/quarantine");
    EXPECT_EQ(restaurant.lastRequest().method, "GET");
    EXPECT_TRUE(holder->state().batches.at(0).quarantined);

    restaurant.clearRequests();
    EXPECT_FALSE(test::await(holder->logTemperature(u"oven-9"_s, std::nullopt, 400)));
    EXPECT_EQ(holder->state().error, u"The equipment does not exist."_s);
    EXPECT_EQ(restaurant.requests().size(), 1) << "no reload after a refusal";
    EXPECT_FALSE(holder->state().isSaving);
}

TEST_F(FoodSafetyProviderTest, TheClearAllForgetsTheLogs)
{
    test::await(container.notifier(foodSafetyProvider)->load());
    ASSERT_FALSE(container.read(foodSafetyProvider).batches.isEmpty());
    for (const ForgetStep &step : StoreScopedForget::steps(ForgetStage::repositories))
        test::await(step(&container, LifeToken()));
    EXPECT_EQ(container.read(foodSafetyProvider), FoodSafetyState{});
}

TEST(FoodSafetyRecords, MembersReadWithTheirFallbacks)
{
    const FoodSafetyTemperature bare = FoodSafetyTemperature::fromJson(
        Json{{"flagged", "true"}, {"created_at", "2025-06-30T14:05:09Z"}});
    EXPECT_EQ(bare.title, u"—"_s);
    EXPECT_EQ(bare.reading(), u"°F"_s);
    EXPECT_FALSE(bare.outOfRange) << "only the boolean true counts";
    EXPECT_EQ(bare.takenAt, u"2025-06-30T14:05"_s);
    EXPECT_TRUE(FoodSafetyTemperature::fromJson(Json{{"out_of_range", true}}).outOfRange);

    EXPECT_EQ(FoodSafetyChecklist::fromJson(Json::object()).subtitle, QString());
    EXPECT_EQ(FoodSafetyChecklist::fromJson(Json{{"frequency", "weekly"}}).subtitle, u"weekly"_s);
    EXPECT_EQ(
        FoodSafetyChecklist::fromJson(Json{{"type", "HACCP"}, {"frequency", "daily"}}).subtitle,
        u"HACCP · daily"_s);

    struct Case {
        Json batch;
        QString subtitle;
        bool quarantined;
    };
    const Case cases[] = {
        {Json{{"lot_number", "L-1"}, {"expires_at", "2025-06-30T00:00:00Z"}},
         u"Lot L-1 · Exp 2025-06-30"_s, false},
        {Json{{"batch_number", "B-2"}, {"expiration_date", "2025-06-30"}},
         u"Lot B-2 · Exp 2025-06-30"_s, false},
        {Json{{"status", "quarantined"}}, u"QUARANTINED"_s, true},
        {Json{{"status", "active"}, {"quarantined", true}, {"expires_at", ""}}, u"QUARANTINED"_s,
         true},
        {Json{{"quarantined", "true"}}, QString(), false},
    };
    for (const Case &c : cases) {
        const FoodSafetyBatch batch = FoodSafetyBatch::fromJson(c.batch);
        EXPECT_EQ(batch.subtitle(), c.subtitle) << c.batch.dump();
        EXPECT_EQ(batch.quarantined, c.quarantined) << c.batch.dump();
    }
    EXPECT_EQ(foodSafetyRows(Json{{"expiring", Json::array({Json::object()})}}, "batches").size(),
              0);
    EXPECT_EQ(foodSafetyRows(Json{{"batches", Json::array({Json::object(), 3})}}, "batches").size(),
              1);
}

} // namespace kelvra
