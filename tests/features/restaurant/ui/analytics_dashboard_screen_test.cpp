// The hub's analytics page offscreen over the demo bistro on loopback: the default week by the
// calendar across a clock change, the seven reads of one range, the six cards read leniently,
// a failed read that keeps the cards before it, and a range change whose older load never
// shows.

#include "features/restaurant/insights/ui/analytics_dashboard_screen.h"

#include "features/restaurant/common/ui/restaurant_data_gate.h"
#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/restaurant_board_screen_fixture.h"
#include "support/scoped_time_zone.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimeZone>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const char *const kAnalyticsPaths[] = {
    "sales/summary",    "sales/hourly-pattern", "sales/day-of-week", "sales/payments",
    "menu/performance", "menu/engineering",     "labor/summary",
};

QString analyticsPath(const char *path)
{
    return u"/api/v1/analytics-v2/"_s + QString::fromLatin1(path);
}

QStringList texts(QWidget *card, const QString &name)
{
    QStringList out;
    for (QLabel *label : card->findChildren<QLabel *>(name))
        out.append(label->text());
    return out;
}

class AnalyticsScreenTest : public RestaurantBoardScreenFixture<AnalyticsDashboardScreen> {
protected:
    AnalyticsScreenTest()
    {
        // The day after the clocks went forward in London: the day before had 23 hours.
        clock.setNow(QDateTime(QDate(2025, 3, 31), QTime(10, 0), QTimeZone("Europe/London")));
        registerDemoRestaurantAnalyticsRoutes(restaurant);
        start(AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro", .currency = u"MVR"_s}),
             .selectedStoreBackend = StoreBackend::restaurant}));
    }

    ScopedTimeZone zone{"Europe/London"};
};

} // namespace

TEST(AnalyticsReaders, CardsReadWhatIsPresentAndNeverFail)
{
    const auto sales = analyticsSalesTiles(Json{{"revenue", {{"gross", "1234.5"}}},
                                                {"orders", {{"total", 41.6}}},
                                                {"refunds_total", "12.5"}});
    EXPECT_EQ(sales[0].value, u"1234.50"_s);
    EXPECT_EQ(sales[1].value, u"42"_s);
    EXPECT_EQ(sales[2].value, u"0.00"_s) << "no averages";
    EXPECT_EQ(sales[3].value, u"12.50"_s);
    EXPECT_EQ(sales[3].tooltip, u"Refund total"_s);
    const auto none = analyticsSalesTiles(Json{{"refunds_total", nullptr}});
    EXPECT_EQ(none[3].value, u"Not available"_s);
    EXPECT_EQ(none[3].tooltip, u"Refund totals are not provided by this report."_s);

    const QList<AnalyticsBar> zero =
        analyticsHourlyBars(Json{{"data", {{{"hour", 9}, {"revenue", 0}}, {{"hour", "10"}}, 3}}});
    ASSERT_EQ(zero.size(), 2) << "a row that is no object is dropped";
    EXPECT_EQ(zero[0].label, u"9"_s);
    EXPECT_EQ(analyticsBarHeights(zero, 140), (QList<double>{0, 0}));
    Json hours = Json::array();
    hours.push_back(Json{{"revenue", 50}});
    hours.push_back(Json{{"amount", 100}});
    hours.push_back(Json{{"revenue", -20}});
    const QList<AnalyticsBar> mixed =
        analyticsHourlyBars(Json{{"hourly_data", nullptr}, {"hours", hours}});
    EXPECT_EQ(analyticsBarHeights(mixed, 140), (QList<double>{70, 140, 0}));
    EXPECT_EQ(analyticsChartWidth(30, 500, 1.0), 780) << "wider than the card: it scrolls";
    EXPECT_EQ(analyticsChartWidth(10, 500, 1.0), 500);

    const QList<AnalyticsPaymentRow> payments =
        analyticsPaymentRows(Json{{"payments",
                                   {{{"method", "card"}, {"percentage", 150}, {"total", 10}},
                                    {{"pct", -5}, {"amount", "7.456"}}}}});
    ASSERT_EQ(payments.size(), 2);
    EXPECT_EQ(payments[0].share, 1.0);
    EXPECT_EQ(payments[0].amount, u"10.00"_s);
    EXPECT_EQ(payments[1].method, u"other"_s);
    EXPECT_EQ(payments[1].share, 0.0);
    EXPECT_EQ(payments[1].amount, u"7.46"_s);

    Json many = Json::array();
    for (int i = 0; i < 25; ++i)
        many.push_back({{"name", "Dish " + std::to_string(i)}, {"qty", i == 0 ? 2.5 : 3.0}});
    const QList<AnalyticsSeller> sellers = analyticsTopSellers(Json{{"items", many}});
    ASSERT_EQ(sellers.size(), 10);
    EXPECT_EQ(sellers[0].sold, u"2.5 sold"_s);
    EXPECT_EQ(sellers[1].sold, u"3 sold"_s);
    EXPECT_EQ(analyticsTopSellers(Json{{"top", {Json::object()}}}).first().name, u"Item"_s);

    const QList<Json> items{Json{{"classification", "star"}}, Json{{"classification", "star"}},
                            Json{{"classification", "dog"}}, Json{{"classification", "Star"}}};
    EXPECT_EQ(analyticsEngineeringCounts(items), (std::array<int, 4>{2, 0, 0, 1}));

    const auto labor = analyticsLaborTiles(Json{{"hours", {{"total", 2.5}}},
                                                {"cost", {{"total", "-2.5"}}},
                                                {"metrics", {{"labor_percentage", 23.4}}}});
    EXPECT_EQ(labor[0].value, u"3"_s) << "halves away from zero";
    EXPECT_EQ(labor[1].value, u"-3"_s);
    EXPECT_EQ(labor[2].value, u"23"_s);
}

TEST_F(AnalyticsScreenTest, TheDefaultWeekIsSevenCalendarDaysAndEveryCardShows)
{
    open(true, QSize(900, 1400));
    for (const char *path : kAnalyticsPaths) {
        const QList<RecordedRequest> sent = restaurant.requests("GET", analyticsPath(path));
        ASSERT_EQ(sent.size(), 1) << path;
        EXPECT_EQ(sent.first().rawQuery, "start_date=2025-03-25&end_date=2025-03-31") << path;
    }
    EXPECT_EQ(screen->fromButton()->text(), u"From: 2025-03-25"_s);
    EXPECT_EQ(screen->toButton()->text(), u"To: 2025-03-31"_s);
    EXPECT_EQ(screen->gate()->face(), RestaurantDataGate::Face::content);

    EXPECT_EQ(texts(screen->card(u"analyticsSales"_s), u"analyticsTileValue"_s),
              (QStringList{u"88800.74"_s, u"188"_s, u"472.34"_s, u"3865.08"_s}));
    EXPECT_EQ(
        screen->card(u"analyticsHourly"_s)->findChild<QLabel *>(u"analyticsHourlyTitle"_s)->text(),
        u"Hourly Revenue Pattern"_s);
    auto *chart = screen->card(u"analyticsHourly"_s)->findChild<AnalyticsHourlyChart *>();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->bars().size(), 24);
    EXPECT_EQ(texts(screen->card(u"analyticsPayments"_s), u"analyticsPaymentMethod"_s),
              (QStringList{u"card"_s, u"cash"_s, u"gift_card"_s}));
    QWidget *top = screen->card(u"analyticsTopSellers"_s);
    EXPECT_EQ(texts(top, u"analyticsSellerPosition"_s).size(), 10);
    EXPECT_EQ(texts(top, u"analyticsSellerName"_s).first(), u"Chicken Burger"_s);
    EXPECT_EQ(texts(top, u"analyticsSellerSold"_s).first(), u"26 sold"_s);
    QWidget *engineering = screen->card(u"analyticsEngineering"_s);
    EXPECT_EQ(engineering->findChild<QLabel *>(u"analyticsEngineeringTitle"_s)->text(),
              u"Menu Engineering (24 items)"_s);
    EXPECT_EQ(texts(engineering, u"analyticsTileValue"_s),
              (QStringList{u"5"_s, u"10"_s, u"4"_s, u"5"_s}));
    EXPECT_EQ(texts(engineering, u"analyticsTileLabel"_s),
              (QStringList{u"Stars"_s, u"Plowhorses"_s, u"Puzzles"_s, u"Dogs"_s}));
    EXPECT_EQ(texts(screen->card(u"analyticsLabor"_s), u"analyticsTileValue"_s),
              (QStringList{u"186"_s, u"8348"_s, u"11"_s}));
    saveSnapshot(&window, u"restaurant_analytics"_s);
}

TEST_F(AnalyticsScreenTest, OneFailedReadFailsTheLoadAndTheCardsBeforeItStay)
{
    open(true, QSize(900, 1400));
    const QStringList before = texts(screen->card(u"analyticsSales"_s), u"analyticsTileValue"_s);
    restaurant.onJson("GET", analyticsPath("sales/day-of-week"),
                      Json{{"message", "Analytics are resting."}}, 503);
    screen->refreshButton()->click();
    settle();
    EXPECT_TRUE(screen->errorBand()->isVisible());
    EXPECT_FALSE(screen->errorBand()->text()->text().isEmpty());
    EXPECT_EQ(screen->gate()->face(), RestaurantDataGate::Face::content);
    EXPECT_EQ(texts(screen->card(u"analyticsSales"_s), u"analyticsTileValue"_s), before);

    // Two stars and a dog; refunds the server does not know.
    restaurant.onJson("GET", analyticsPath("sales/day-of-week"), Json{{"data", Json::array()}});
    restaurant.onJson(
        "GET", analyticsPath("menu/engineering"),
        Json{{"data",
              {{"matrix",
                {{"stars", {{{"classification", "star"}}, {{"classification", "star"}}}},
                 {"dogs", {{{"classification", "dog"}}}},
                 {"puzzles", "none"}}}}}});
    restaurant.onJson("GET", analyticsPath("sales/summary"),
                      Json{{"revenue", {{"gross", 10}}}, {"refunds_total", nullptr}});
    screen->refreshButton()->click();
    settle();
    EXPECT_FALSE(screen->errorBand()->isVisible());
    EXPECT_EQ(screen->card(u"analyticsEngineering"_s)
                  ->findChild<QLabel *>(u"analyticsEngineeringTitle"_s)
                  ->text(),
              u"Menu Engineering (3 items)"_s);
    EXPECT_EQ(texts(screen->card(u"analyticsSales"_s), u"analyticsTileValue"_s).last(),
              u"Not available"_s);
    saveSnapshot(&window, u"restaurant_analytics_refunds_unknown"_s);
}

TEST_F(AnalyticsScreenTest, ARangeChangeDropsTheOlderLoadAndABackwardRangeIsRefused)
{
    open(true, QSize(900, 1400));
    const std::shared_ptr<AnalyticsNotifier> holder = container.notifier(analyticsProvider);
    await(holder->setRange({u"2025-03-31"_s, u"2025-03-30"_s}));
    EXPECT_EQ(container.read(analyticsProvider).error, AnalyticsNotifier::rangeOrderMessage());
    EXPECT_EQ(container.read(analyticsProvider).range.startDate, u"2025-03-25"_s);
    EXPECT_TRUE(container.read(analyticsProvider).hasLoaded) << "the figures stay";

    // The first of two loads is slow; its answers never show.
    restaurant.onFilter(
        "GET", analyticsPath("sales/summary"),
        [](const RecordedRequest &request, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            if (request.queryValue(u"start_date"_s) == u"2025-03-01"_s)
                answer.delay = std::chrono::seconds(3);
            return answer;
        });
    auto slow = holder->setRange({u"2025-03-01"_s, u"2025-03-31"_s});
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    await(holder->setRange({u"2025-03-30"_s, u"2025-03-31"_s}));
    clock.advance(std::chrono::seconds(4));
    await(std::move(slow));
    drainEvents();
    EXPECT_EQ(container.read(analyticsProvider).range.startDate, u"2025-03-30"_s);
    EXPECT_EQ(texts(screen->card(u"analyticsSales"_s), u"analyticsTileValue"_s).first(),
              u"19175.64"_s)
        << "two days of the demo, never the month";
}

TEST_F(AnalyticsScreenTest, WithoutARestaurantNothingIsSent)
{
    start(AuthState({.status = AuthStatus::staffLoggedIn,
                     .selectedStore = StoreModel({.id = u"5"_s, .name = "Mart"}),
                     .selectedStoreBackend = StoreBackend::retail}));
    open(true, QSize(900, 1400));
    EXPECT_EQ(screen->errorBand()->text()->text(), u"Select a restaurant to continue."_s);
    EXPECT_TRUE(restaurant.requests().isEmpty());
    EXPECT_EQ(screen->gate()->face(), RestaurantDataGate::Face::empty);
}
