// The top movers tab against a loopback retail backend: the period it asks for, the rows in
// both orders, the empty and failed answers, picking a period and opening a product.

#include "features/backoffice/ui/top_mover_tile.h"
#include "features/backoffice/ui/top_movers_screen.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "support/async_test.h"
#include "support/notification_session_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kDashboard = QStringLiteral("/api/v1/analytics/dashboard");

Json dashboard()
{
    return {
        {"data",
         {{"period", {{"from", "2026-11-15T09:00:00"}, {"to", "2026-12-15T09:00:00"}}},
          {"top_products",
           {{{"product_id", "p1"}, {"title", "Tuna can"}, {"quantity", 40}, {"revenue", 380.5}},
            "not an object",
            {{"product_id", "p2"}, {"title", "Rice 5kg"}, {"quantity", 12}, {"revenue", "1520.5"}},
            {{"title", "Loose item"}, {"quantity", 3}, {"revenue", 9}}}}}}};
}

class TopMoversTest : public NotificationSessionFixture {
protected:
    TopMoversTest()
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        retail.onJson("GET", kDashboard, dashboard());
        router = makeAppRouter({}, {}, QStringLiteral("/backoffice/products"));
    }
    ~TopMoversTest() override
    {
        screen.reset();
        // Requests still on their way end while the backends and the clock are here.
        waitUntil([] { return runningBackgroundTasks() == 0; });
        drainEvents(20);
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    TopMoversScreen *show(std::optional<QDateTime> start = std::nullopt,
                          std::optional<QDateTime> end = std::nullopt)
    {
        screen = std::make_unique<TopMoversScreen>(container, *router, start, end);
        screen->resize(520, 480);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        return screen.get();
    }
    bool waitForState(TopMoversScreen::BodyState state)
    {
        return waitUntil([&] { return screen->bodyState() == state; });
    }
    QStringList rows() const
    {
        QStringList out;
        for (TopMoverTile *tile : screen->tiles())
            out << QStringLiteral("%1 %2 | %3 | %4")
                       .arg(tile->rank())
                       .arg(tile->titleText(), tile->subtitleText(), tile->revenueText());
        return out;
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<TopMoversScreen> screen;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(TopMoversTest, OpensOnTheLastThirtyDaysRankedByRevenue)
{
    show();
    ASSERT_TRUE(waitForState(TopMoversScreen::BodyState::list));
    const RecordedRequest request = retail.lastRequest();
    const QDateTime now = clock.now();
    EXPECT_EQ(QDateTime::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODateWithMs),
              now);
    EXPECT_EQ(QDateTime::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODateWithMs),
              now.addSecs(-2592000))
        << "times of day included";
    EXPECT_TRUE(request.queryValue(QStringLiteral("from")).contains(QStringLiteral("09:00:00")));

    EXPECT_EQ(screen->periodLabel()->text(), QStringLiteral("15/11/2026 - 15/12/2026"))
        << "the period the server echoes";
    EXPECT_EQ(rows(), QStringList({"1 Rice 5kg | 12 sold | MVR 1520.50",
                                   "2 Tuna can | 40 sold | MVR 380.50",
                                   "3 Loose item | 3 sold | MVR 9.00"}))
        << "no store currency gives MVR; entries that are not objects are skipped";
    saveSnapshot(screen.get(), QStringLiteral("top_movers_revenue"));
}

TEST_F(TopMoversTest, UnitsSoldReSortsWithoutANewRequest)
{
    auth->set(
        AuthState({.status = AuthStatus::staffLoggedIn,
                   .selectedStore = StoreModel({.id = "7", .name = "Reef", .currency = "USD"}),
                   .selectedStoreBackend = StoreBackend::retail}));
    show();
    ASSERT_TRUE(waitForState(TopMoversScreen::BodyState::list));
    QTest::mouseClick(screen->unitsSegment(), Qt::LeftButton);
    EXPECT_EQ(screen->rankingMetric(), TopMoverMetric::units);
    EXPECT_EQ(rows(), QStringList({"1 Tuna can | 40 sold | USD 380.50",
                                   "2 Rice 5kg | 12 sold | USD 1520.50",
                                   "3 Loose item | 3 sold | USD 9.00"}));
    QTest::mouseClick(screen->revenueSegment(), Qt::LeftButton);
    EXPECT_EQ(rows().first(), QStringLiteral("1 Rice 5kg | 12 sold | USD 1520.50"));
    EXPECT_EQ(retail.count("GET", kDashboard), 1);
}

TEST_F(TopMoversTest, TappingARowOpensTheProductEditorUnlessItHasNoId)
{
    show();
    ASSERT_TRUE(waitForState(TopMoversScreen::BodyState::list));
    const auto tiles = screen->tiles();
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_FALSE(tiles[2]->isTappable());
    QTest::mouseClick(tiles[2], Qt::LeftButton);
    EXPECT_EQ(router->location(), QStringLiteral("/backoffice/products"));
    QTest::mouseClick(tiles[0], Qt::LeftButton);
    EXPECT_EQ(router->location(), QStringLiteral("/products/p2/edit"));
    EXPECT_EQ(router->stack().size(), 2u) << "pushed over the hub";
}

TEST_F(TopMoversTest, AnEmptyListShowsItsTextUnderTheHeader)
{
    retail.onJson("GET", kDashboard, {{"data", {{"top_products", Json::array()}}}});
    show();
    ASSERT_TRUE(waitForState(TopMoversScreen::BodyState::empty));
    EXPECT_TRUE(screen->emptyLabel()->isVisible());
    EXPECT_EQ(screen->emptyLabel()->text(), QStringLiteral("No sales in this period."));
    EXPECT_TRUE(screen->unitsSegment()->isVisible());
    EXPECT_EQ(screen->periodLabel()->text(), QStringLiteral("15/12/2026 - 15/12/2026"))
        << "a missing period reads as the present moment";
}

TEST_F(TopMoversTest, AFailureOffersOnlyRetryWhichLoadsAgain)
{
    retail.onJson("GET", kDashboard, {{"message", "boom"}}, 500);
    show();
    ASSERT_TRUE(waitForState(TopMoversScreen::BodyState::error));
    EXPECT_TRUE(screen->retryButton()->isVisible());
    EXPECT_FALSE(screen->periodLabel()->isVisible());
    retail.onJson("GET", kDashboard, dashboard());
    QTest::mouseClick(screen->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForState(TopMoversScreen::BodyState::list));
    EXPECT_EQ(retail.count("GET", kDashboard), 2);
}

TEST_F(TopMoversTest, APickedPeriodRunsToTheEndOfItsLastDay)
{
    show(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 7), QTime(0, 0)));
    ASSERT_TRUE(waitForState(TopMoversScreen::BodyState::list));
    screen->applyPickedRange(QDate(2026, 3, 1), QDate(2026, 3, 7));
    EXPECT_EQ(screen->range().end(), QDateTime(QDate(2026, 3, 7), QTime(23, 59, 59, 999)));
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kDashboard) == 2; }));
    EXPECT_EQ(QDateTime::fromString(retail.lastRequest().queryValue(QStringLiteral("to")),
                                    Qt::ISODateWithMs),
              QDateTime(QDate(2026, 3, 7), QTime(23, 59, 59, 999)));
    ASSERT_TRUE(waitForState(TopMoversScreen::BodyState::list));

    screen->applyPickedRange(QDate(2026, 3, 1), QDate(2026, 3, 7));
    drainEvents();
    EXPECT_EQ(retail.count("GET", kDashboard), 2) << "the same period reuses its entry";

    screen->setPeriodArguments(QDateTime(QDate(2026, 4, 1), QTime(0, 0)), std::nullopt);
    EXPECT_EQ(screen->range().start(), QDateTime(QDate(2026, 4, 1), QTime(0, 0)))
        << "new arguments replace the picked period";
    EXPECT_EQ(screen->range().end(), clock.now());
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kDashboard) == 3; }));
    ASSERT_TRUE(waitForState(TopMoversScreen::BodyState::list));
}
