// The dashboard page offscreen over the real session and loopback: the first load covers the
// last 30 days on the clock, a preset asks for its own days, the sales card compares with the
// period before, a live chip switches the home's page, an answer without figures shows the
// load error, and the chart's geometry follows its data.

#include "features/restaurant/insights/ui/restaurant_dashboard_screen.h"

#include "features/restaurant/insights/state/restaurant_dashboard_view.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const QString kOverview = u"/api/v1/dashboard/overview"_s;

Json overviewWith(double sales, double previousSales)
{
    return Json{{"data",
                 {{"periods", Json::array({Json{{"from", "2024-02-03"},
                                                {"to", "2024-03-03"},
                                                {"sales", sales},
                                                {"orders", 12}},
                                           Json{{"sales", previousSales}}})},
                  {"trend", Json::array({Json{{"date", "2024-03-02"}, {"sales", 40}},
                                         Json{{"date", "2024-03-03"}, {"sales", 110}}})},
                  {"live", {{"preparing", 3}}}}}};
}

class RestaurantDashboardScreenTest : public SessionHolderFixture {
protected:
    RestaurantDashboardScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        clock.setNow(QDateTime(QDate(2024, 3, 3), QTime(10, 0), Qt::LocalTime));
        start(AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro", .currency = u"MVR"_s}),
             .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~RestaurantDashboardScreenTest() override
    {
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    RestaurantDashboardScreen *open()
    {
        screen = std::make_unique<RestaurantDashboardScreen>(
            container, [this](const QString &page) { pages.append(page); });
        screen->resize(1100, 900);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        settle();
        return screen.get();
    }
    void settle()
    {
        EXPECT_TRUE(waitUntil([&] {
            return !container.read(restaurantDashboardProvider(screen->range())).isLoading();
        }));
        drainEvents();
    }
    QStringList cardDetails() const
    {
        QStringList out;
        for (QLabel *label : screen->findChildren<QLabel *>(u"restaurantDashboardCardDetail"_s))
            out << label->text();
        return out;
    }

    std::unique_ptr<RestaurantDashboardScreen> screen;
    QStringList pages;
    QString m_sheet;
};

} // namespace

TEST_F(RestaurantDashboardScreenTest, PeriodsAskForTheirDaysAndTheSalesCardComparesWithTheOneBefore)
{
    restaurant.onJson("GET", kOverview, overviewWith(150, 200));
    open();
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "from=2024-02-03&to=2024-03-03");
    EXPECT_TRUE(screen->presetChip(RestaurantDashboardPreset::month)->isChecked());
    ASSERT_FALSE(cardDetails().isEmpty());
    EXPECT_EQ(cardDetails().first(), u"-25.0% vs previous"_s);
    EXPECT_TRUE(shownTexts(screen.get()).contains(u"Peak daily revenue: MVR 110.00"_s));
    saveSnapshot(screen.get(), u"restaurant_dashboard"_s);

    restaurant.onJson("GET", kOverview, overviewWith(150, 0));
    screen->presetChip(RestaurantDashboardPreset::week)->click();
    settle();
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "from=2024-02-26&to=2024-03-03");
    EXPECT_EQ(cardDetails().first(), u"Tax/fees included"_s) << "nothing sold before";

    QPushButton *kitchen = nullptr;
    for (QPushButton *chip : screen->findChildren<QPushButton *>(u"restaurantDashboardLive"_s))
        if (chip->text() == u"In kitchen: 3"_s)
            kitchen = chip;
    ASSERT_NE(kitchen, nullptr);
    EXPECT_EQ(screen->findChildren<QPushButton *>(u"restaurantDashboardLive"_s).size(), 8)
        << "every counter shows, the absent ones with 0";
    kitchen->click();
    EXPECT_EQ(pages, QStringList{u"kds"_s});
}

TEST_F(RestaurantDashboardScreenTest, AnAnswerWithoutFiguresShowsTheLoadErrorAndRetryAsksAgain)
{
    restaurant.onJson("GET", kOverview, Json{{"data", "none"}});
    open();
    QWidget *failure = screen->findChild<QWidget *>(u"restaurantDashboardFailure"_s);
    ASSERT_NE(failure, nullptr);
    EXPECT_TRUE(failure->isVisible());
    EXPECT_TRUE(shownTexts(screen.get())
                    .contains(u"Dashboard could not be loaded. Check the connection and retry."_s));
    EXPECT_FALSE(screen->findChild<QWidget *>(u"restaurantDashboardBody"_s)->isVisible());
    saveSnapshot(screen.get(), u"restaurant_dashboard_failed"_s);

    restaurant.onJson("GET", kOverview, overviewWith(10, 10));
    screen->findChild<QPushButton *>(u"restaurantDashboardRetry"_s)->click();
    settle();
    EXPECT_FALSE(failure->isVisible());
    EXPECT_EQ(cardDetails().first(), u"+0.0% vs previous"_s);
    EXPECT_EQ(restaurant.count("GET", kOverview), 2);
}

TEST(RestaurantTrendGeometryTest, TheScaleLabelsAndPointsFollowTheData)
{
    const RestaurantTrendGeometry big = restaurantTrendGeometry({10000, 2500}, {}, 442, 216);
    EXPECT_EQ(big.gridLabels, (QStringList{u"10.0k"_s, u"7.5k"_s, u"5.0k"_s, u"2.5k"_s, u"0"_s}));
    EXPECT_EQ(big.plot, QRectF(42, 8, 400, 200));
    EXPECT_EQ(big.current.first(), QPointF(42, 8));
    EXPECT_EQ(big.current.last(), QPointF(442, 158));

    const RestaurantTrendGeometry flat = restaurantTrendGeometry({0, 0, 0}, {0}, 442, 216);
    EXPECT_EQ(flat.gridLabels, (QStringList{u"4"_s, u"3"_s, u"2"_s, u"1"_s, u"0"_s}));
    EXPECT_EQ(flat.current.first().y(), 208) << "zeros lie along the bottom";

    const RestaurantTrendGeometry one = restaurantTrendGeometry({2}, {}, 442, 216);
    ASSERT_EQ(one.current.size(), 1);
    EXPECT_EQ(one.current.first(), QPointF(242, 108)) << "a single day sits at the centre";
}

TEST(RestaurantDashboardViewTest, TextsOfTheListsAndCounts)
{
    RestaurantDashboardOverview overview;
    overview.byType = {{u"take_out"_s, 12, 48000}};
    overview.topItems = {{u"Mas huni"_s, 2.6, 9600}, {u"Roshi"_s, 2.4, 100}};
    const QList<RestaurantDashboardListRow> mix = restaurantDashboardOrderMix(overview, QString());
    ASSERT_EQ(mix.size(), 1);
    EXPECT_EQ(mix[0].title, u"take out"_s);
    EXPECT_EQ(mix[0].trailing, u"MVR 480.00"_s) << "no currency reads as MVR";
    const QList<RestaurantDashboardListRow> items = restaurantDashboardTopItems(overview, u"USD"_s);
    EXPECT_EQ(items[0].subtitle, u"3 sold"_s);
    EXPECT_EQ(items[1].subtitle, u"2 sold"_s);
    EXPECT_EQ(restaurantDashboardMoney(123450, u"MVR"_s), u"MVR 1,234.50"_s);
    EXPECT_EQ(restaurantDashboardWhole(7.9), u"7"_s);

    overview.periods = {RestaurantDashboardPeriod{.salesCents = 5000}};
    const QList<RestaurantDashboardPeriodCard> cards =
        restaurantDashboardPeriodCards(overview, u"MVR"_s);
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0].title, u"Current"_s);
    EXPECT_EQ(restaurantDashboardCards(overview, u"MVR"_s).first().detail, u"Tax/fees included"_s)
        << "one period has nothing to compare with";
}

} // namespace kelvra::test
