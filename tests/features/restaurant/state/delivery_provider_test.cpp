// The delivery board's holder over the demo bistro on loopback: the four reads read leniently,
// the status steps with their bodies and reloads, a failed read or step keeping what is shown,
// and a board that never acts or lands for a restaurant that is no longer selected.

#include "features/restaurant/guests/state/delivery_provider.h"

#include "data/api/restaurant/delivery_api_provider.h"
#include "foundation/state/store_scoped_forget.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra {
namespace {

class DeliveryProviderTest : public test::BackendSessionFixture {
protected:
    DeliveryProviderTest()
    {
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        test::registerDemoRestaurantDeliveryRoutes(restaurant);
        board = std::make_shared<DeliveryNotifier>(container.read(deliveryApiProvider),
                                                   [this] { return selected; });
    }

    const DeliveryRecord &delivery(const QString &id)
    {
        for (const DeliveryRecord &row : board->state().deliveries)
            if (row.id == id)
                return row;
        static const DeliveryRecord none;
        return none;
    }

    std::optional<QString> selected = u"21"_s;
    std::shared_ptr<DeliveryNotifier> board;
};

} // namespace

TEST(DeliverySteps, EachStatusOffersItsStepsInOrder)
{
    using enum DeliveryStep;
    const struct {
        QString status;
        QList<DeliveryStep> steps;
    } cases[] = {
        {u"pending"_s, {pickedUp, failed}},
        {u"assigned"_s, {pickedUp, failed}},
        {u"picked_up"_s, {inTransit, failed}},
        {u"in_transit"_s, {arrived, delivered, failed}},
        {u"arrived"_s, {delivered, failed}},
        {u"delivered"_s, {}},
        {u"failed"_s, {}},
        {u"returned"_s, {failed}},
        {u"Pending"_s, {failed}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(deliveryStepsFor(c.status), c.steps) << c.status.toStdString();
    EXPECT_EQ(deliveryStatusLabel(u"picked_up"_s), u"picked up"_s);
    EXPECT_EQ(deliveryStatusLabel(u"in_transit"_s), u"in transit"_s);
    EXPECT_EQ(DeliveryRecord::fromJson(Json{{"id", 4}, {"status", nullptr}}).status, u"pending"_s);
}

TEST(DeliveryBoardReading, AnswersOfAnyShapeReadWithoutFailing)
{
    const Json deliveries{{"data", {{"deliveries", Json::array({{{"id", 1}}})}}},
                          {"deliveries", Json::array({{{"id", 2}}})}};
    const Json drivers{
        {"drivers",
         Json::array({{{"name", "Sam"}, {"status", "Available"}}, 7, {{"vehicle", "van"}}})}};
    const Json zones{{"data", Json::array({{{"fee", 12.5}, {"minimum", 40}}, {{"name", "Port"}}})}};
    const DeliveryBoard board =
        DeliveryBoard::fromAnswers(deliveries, drivers, zones, Json{{"completed", 3}});
    EXPECT_TRUE(board.deliveries.isEmpty()) << "a \"data\" object is no list";
    ASSERT_EQ(board.drivers.size(), 2) << "the element that is no object is skipped";
    EXPECT_FALSE(board.drivers.at(0).isAvailable()) << "only \"available\" is available";
    EXPECT_EQ(board.drivers.at(1).name, u"—"_s);
    EXPECT_EQ(board.drivers.at(1).status, u"off"_s);
    EXPECT_EQ(board.drivers.at(1).vehicle, u"van"_s);
    ASSERT_EQ(board.zones.size(), 2);
    EXPECT_EQ(board.zones.at(0).name, u"Zone"_s);
    EXPECT_EQ(board.zones.at(0).fee, u"12.5"_s);
    EXPECT_EQ(board.zones.at(0).minimumOrder, u"40"_s);
    EXPECT_EQ(board.zones.at(1).fee, u"0"_s);
    EXPECT_FALSE(board.zones.at(1).minimumOrder);
    // Figures without "data" are read whole; the missing ones fall back.
    EXPECT_EQ(board.stats.activeText(6), u"6"_s);
    EXPECT_EQ(board.stats.completedTodayText(), u"3"_s);
    EXPECT_EQ(board.stats.averageTimeText(), u"—m"_s);

    const DeliveryRecord row = DeliveryRecord::fromJson(
        Json{{"driver", {{"name", "Mariyam"}}}, {"address", "Sosun Magu"}, {"order_number", 77}});
    EXPECT_EQ(row.driver, u"Mariyam"_s);
    EXPECT_EQ(row.address, u"Sosun Magu"_s);
    EXPECT_EQ(row.orderNumber, u"77"_s);
    EXPECT_EQ(DeliveryRecord::fromJson(Json::object()).driver, u"Unassigned"_s);
    EXPECT_EQ(DeliveryRecord::fromJson(Json::object()).orderNumber, u"—"_s);
}

TEST_F(DeliveryProviderTest, ALoadReadsTheBoardAndAFailedReadKeepsIt)
{
    test::await(board->load());
    ASSERT_EQ(board->state().deliveries.size(), 7);
    EXPECT_EQ(delivery(u"dl-3"_s).driver, u"Mariyam Shaheen"_s) << "the driver object's name";
    EXPECT_EQ(delivery(u"dl-1"_s).driver, u"Unassigned"_s);
    EXPECT_EQ(board->state().drivers.size(), 4);
    EXPECT_TRUE(board->state().drivers.at(1).isAvailable());
    EXPECT_EQ(board->state().zones.at(2).fee, u"62.5"_s);
    EXPECT_EQ(board->state().stats.activeText(0), u"5"_s);
    EXPECT_EQ(board->state().stats.averageTimeText(), u"34m"_s);
    EXPECT_EQ(board->state().restaurantId, u"21"_s);

    const DeliveryState loaded = board->state();
    restaurant.on("GET", u"/api/v1/delivery/zones"_s,
                  test::FakeResponse::json(500, Json{{"message", "Zones are down."}}));
    test::await(board->load());
    EXPECT_TRUE(board->state().error);
    EXPECT_FALSE(board->state().isLoading);
    EXPECT_EQ(board->state().deliveries, loaded.deliveries) << "one failed read keeps all four";
    EXPECT_EQ(board->state().drivers, loaded.drivers);
    board->clearError();
    EXPECT_FALSE(board->state().error);
}

TEST_F(DeliveryProviderTest, StepsSendTheirBodiesAndReloadAndARefusedOneDoesNot)
{
    test::await(board->load());
    ASSERT_TRUE(test::await(board->markPickedUp(u"dl-1"_s)));
    const auto posts = restaurant.requests("POST", u"/api/v1/delivery/:id/picked-up"_s);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_TRUE(posts.first().body.isEmpty()) << "no body";
    EXPECT_EQ(delivery(u"dl-1"_s).status, u"picked_up"_s) << "the reload shows the new status";

    ASSERT_TRUE(test::await(board->markDelivered(u"dl-4"_s)));
    EXPECT_EQ(restaurant.requests("POST", u"/api/v1/delivery/:id/delivered"_s).first().body, "{}");
    ASSERT_TRUE(test::await(board->markFailed(u"dl-5"_s, u"Gate closed"_s)));
    EXPECT_EQ(restaurant.requests("POST", u"/api/v1/delivery/:id/failed"_s).first().body,
              R"({"reason":"Gate closed"})");
    EXPECT_EQ(delivery(u"dl-5"_s).status, u"failed"_s);

    const int reads = restaurant.count("GET", u"/api/v1/delivery"_s);
    EXPECT_FALSE(test::await(board->markArrived(u"dl-6"_s))) << "a delivered one is final";
    EXPECT_EQ(board->state().error, u"The delivery cannot move from delivered."_s);
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/delivery"_s), reads) << "no reload";

    // A step whose reload fails still reports success, and the banner shows the reload's.
    restaurant.on("GET", u"/api/v1/delivery/stats"_s, test::FakeResponse::empty(503));
    EXPECT_TRUE(test::await(board->markInTransit(u"dl-1"_s)));
    EXPECT_TRUE(board->state().error);
}

TEST(DeliveryFailReason, ABlankReasonSendsNothingAndOneWithSpacesIsTrimmed)
{
    EXPECT_EQ(deliveryFailReason(u"  Gate closed \n"_s), u"Gate closed"_s);
    EXPECT_FALSE(deliveryFailReason(u"   "_s));
    EXPECT_FALSE(deliveryFailReason(QString()));
}

TEST_F(DeliveryProviderTest, NoStepIsSentWithoutAnIdOrForAnotherRestaurantsBoard)
{
    test::await(board->load());
    restaurant.clearRequests();
    EXPECT_FALSE(test::await(board->markPickedUp(QString())));
    EXPECT_FALSE(test::await(board->markFailed(QString(), u"Gate closed"_s)));
    EXPECT_FALSE(board->state().error) << "refused before any request, not failed";
    selected = u"22"_s;
    EXPECT_FALSE(test::await(board->markPickedUp(u"dl-1"_s)))
        << "the rows are the old restaurant's";
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

TEST_F(DeliveryProviderTest, AnAnswerForARestaurantNoLongerSelectedIsDropped)
{
    restaurant.onFilter(
        "GET", u"/api/v1/delivery"_s,
        [](const test::RecordedRequest &, const test::RouteParams &,
           const test::FakeBackend::Next &next) { return next().withDelay(500ms); });
    auto loading = board->load();
    test::waitUntil([this] { return restaurant.count("GET", u"/api/v1/delivery/stats"_s) == 1; });
    selected = u"22"_s;
    clock.advance(600ms);
    test::await(std::move(loading));
    EXPECT_TRUE(board->state().deliveries.isEmpty());
    EXPECT_FALSE(board->state().restaurantId);
    EXPECT_FALSE(board->state().isLoading);
}

TEST_F(DeliveryProviderTest, TheClearAllForgetsTheBoard)
{
    test::await(container.notifier(deliveryProvider)->load());
    ASSERT_FALSE(container.read(deliveryProvider).deliveries.isEmpty());
    for (const ForgetStep &step : StoreScopedForget::steps(ForgetStage::repositories))
        test::await(step(&container, LifeToken()));
    EXPECT_EQ(container.read(deliveryProvider), DeliveryState{});
}

} // namespace kelvra
