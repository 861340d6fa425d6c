// The catering board's holder over the demo bistro on loopback: the three reads (the upcoming
// ones for 30 days), the steps with their reloads, the details line in the restaurant's
// currency, and a board that never acts or lands for a restaurant that is no longer selected.

#include "features/restaurant/guests/state/catering_provider.h"

#include "data/api/restaurant/catering_api_provider.h"
#include "foundation/state/store_scoped_forget.h"
#include "support/backend_session_fixture.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra {
namespace {

class CateringProviderTest : public test::BackendSessionFixture {
protected:
    CateringProviderTest()
    {
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        test::registerDemoRestaurantCateringRoutes(restaurant, test::demoToday());
        board = std::make_shared<CateringNotifier>(container.read(cateringApiProvider),
                                                   [this] { return selected; });
    }

    QString statusOf(const QString &id)
    {
        for (const CateringEvent &event : board->state().events)
            if (event.id == id)
                return event.status;
        return QString();
    }

    std::optional<QString> selected = u"21"_s;
    std::shared_ptr<CateringNotifier> board;
};

} // namespace

TEST(CateringSteps, EachStatusOffersItsStepsAndStartedIsInProgress)
{
    using enum CateringStep;
    const struct {
        QString status;
        QList<CateringStep> steps;
    } cases[] = {
        {u"quoted"_s, {confirm, cancel}},
        {u"confirmed"_s, {start, cancel}},
        {u"in_progress"_s, {complete, cancel}},
        {u"started"_s, {complete, cancel}},
        {u"completed"_s, {}},
        {u"cancelled"_s, {}},
        {u"on_hold"_s, {cancel}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cateringStepsFor(c.status), c.steps) << c.status.toStdString();
    EXPECT_EQ(CateringEvent::fromJson(Json{{"id", "e"}}).status, u"quoted"_s);
}

TEST(CateringDetails, TheLineJoinsWhatIsPresentInTheRestaurantsCurrency)
{
    const struct {
        Json event;
        std::optional<QString> currency;
        QString line;
    } cases[] = {
        {Json{{"event_date", "2026-12-31T18:30:00.000Z"}, {"guest_count", 0}, {"total", 1250}},
         u"MVR"_s, u"2026-12-31T18:30 · 0 guests · MVR 1,250.00"_s},
        {Json{{"date", "2026-12-31"}, {"estimated_total", "99.5"}}, u"usd"_s,
         u"2026-12-31 · USD 99.50"_s},
        {Json{{"total", 1250}}, std::nullopt, u"MVR 1,250.00"_s},
        {Json{{"guest_count", 12}, {"total", nullptr}}, u"MVR"_s, u"12 guests"_s},
        {Json{{"total", "lots"}}, u"MVR"_s, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cateringDetailsLine(CateringEvent::fromJson(c.event), c.currency), c.line)
            << c.event.dump();
    EXPECT_EQ(cateringMoneyText(-500, u"EUR"_s), u"-EUR 5.00"_s);
}

TEST(CateringFiguresReading, EventsFallBackToAllEventsAndAnEmptyAnswerHidesTheBar)
{
    const CateringFigures none = CateringFigures::fromJson(Json::object());
    EXPECT_TRUE(none.empty);
    EXPECT_EQ(none.eventsText(8), u"8"_s);
    EXPECT_EQ(none.revenueCents, 0);
    const CateringFigures some = CateringFigures::fromJson(Json{{"total_revenue", "980.25"}});
    EXPECT_FALSE(some.empty);
    EXPECT_EQ(some.revenueCents, 98025);
    EXPECT_EQ(CateringFigures::fromJson(Json{{"total", 3}}).eventsText(8), u"3"_s);
}

TEST_F(CateringProviderTest, ALoadAsksForThirtyDaysAndAFailedReadKeepsTheLists)
{
    test::await(board->load());
    const auto upcoming = restaurant.requests("GET", u"/api/v1/catering/upcoming"_s);
    ASSERT_EQ(upcoming.size(), 1);
    EXPECT_EQ(upcoming.first().rawQuery, "days=30");
    EXPECT_EQ(board->state().events.size(), 8);
    EXPECT_EQ(board->state().upcoming.size(), 5) << "open events within 30 days";
    EXPECT_FALSE(board->state().stats.empty);
    EXPECT_EQ(board->state().stats.revenueCents, 98000);
    EXPECT_EQ(board->state().restaurantId, u"21"_s);

    const CateringState loaded = board->state();
    restaurant.on("GET", u"/api/v1/catering/upcoming"_s, test::FakeResponse::empty(500));
    test::await(board->load());
    EXPECT_TRUE(board->state().error);
    EXPECT_EQ(board->state().events, loaded.events);
    EXPECT_EQ(board->state().upcoming, loaded.upcoming);
    EXPECT_EQ(board->state().stats, loaded.stats);
}

TEST_F(CateringProviderTest, StepsReloadAndARefusedOneSetsTheErrorWithoutReloading)
{
    test::await(board->load());
    ASSERT_TRUE(test::await(board->confirm(u"ce-1"_s)));
    EXPECT_EQ(statusOf(u"ce-1"_s), u"confirmed"_s);
    EXPECT_TRUE(
        restaurant.requests("POST", u"/api/v1/catering/:id/confirm"_s).first().body.isEmpty());
    ASSERT_TRUE(test::await(board->complete(u"ce-4"_s))) << "a started event completes";
    EXPECT_EQ(statusOf(u"ce-4"_s), u"completed"_s);
    ASSERT_TRUE(test::await(board->cancel(u"ce-2"_s)));
    EXPECT_EQ(restaurant.requests("POST", u"/api/v1/catering/:id/cancel"_s).first().body, "{}");

    const int reads = restaurant.count("GET", u"/api/v1/catering"_s);
    EXPECT_FALSE(test::await(board->start(u"ce-5"_s)));
    EXPECT_EQ(board->state().error, u"The event cannot move from completed."_s);
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/catering"_s), reads);
}

TEST_F(CateringProviderTest, NoStepIsSentWithoutAnIdOrForAnotherRestaurantsBoard)
{
    test::await(board->load());
    restaurant.clearRequests();
    EXPECT_FALSE(test::await(board->confirm(QString())));
    EXPECT_FALSE(test::await(board->cancel(QString())));
    EXPECT_FALSE(board->state().error) << "refused before any request, not failed";
    selected = u"22"_s;
    EXPECT_FALSE(test::await(board->confirm(u"ce-1"_s)));
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

TEST_F(CateringProviderTest, AnAnswerForARestaurantNoLongerSelectedIsDropped)
{
    restaurant.onFilter(
        "GET", u"/api/v1/catering/stats"_s,
        [](const test::RecordedRequest &, const test::RouteParams &,
           const test::FakeBackend::Next &next) { return next().withDelay(500ms); });
    auto loading = board->load();
    test::waitUntil([this] { return restaurant.count("GET", u"/api/v1/catering/stats"_s) == 1; });
    selected = u"22"_s;
    clock.advance(600ms);
    test::await(std::move(loading));
    EXPECT_TRUE(board->state().events.isEmpty());
    EXPECT_FALSE(board->state().restaurantId);
    EXPECT_FALSE(board->state().isLoading);
}

TEST_F(CateringProviderTest, TheClearAllForgetsTheBoard)
{
    test::await(container.notifier(cateringProvider)->load());
    ASSERT_FALSE(container.read(cateringProvider).events.isEmpty());
    for (const ForgetStep &step : StoreScopedForget::steps(ForgetStage::repositories))
        test::await(step(&container, LifeToken()));
    EXPECT_EQ(container.read(cateringProvider), CateringState{});
}

} // namespace kelvra
