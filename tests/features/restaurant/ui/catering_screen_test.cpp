// The hub's catering board offscreen over the demo bistro on loopback: the upcoming and all
// events with their chips, details in the restaurant's currency and steps, a step pressed on
// its card, and the figures bar hidden while the figures are empty.

#include "features/restaurant/guests/ui/catering_screen.h"

#include "features/restaurant/common/ui/service_board_list.h"
#include "features/restaurant/common/ui/service_board_parts.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

QStringList cateringStepLabels(const ServiceBoardRow &row)
{
    QStringList labels;
    for (const ServiceBoardStep &step : row.steps)
        labels.append(step.label);
    return labels;
}

class CateringScreenTest : public SessionHolderFixture {
protected:
    CateringScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        registerDemoRestaurantCateringRoutes(restaurant, demoToday());
        start(AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro", .currency = u"MVR"_s}),
             .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~CateringScreenTest() override
    {
        if (screen)
            waitUntil([this] { return screen->tasks().isIdle(); });
        delete screen;
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }
    void open()
    {
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        screen = new CateringScreen(container, &window);
        column->addWidget(screen);
        window.resize(900, 900);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    void settle()
    {
        drainEvents();
        waitUntil([this] { return screen->tasks().isIdle(); });
        drainEvents();
    }
    int rowOf(CateringScreen::Tab tab, const QString &id)
    {
        ServiceBoardModel *model = screen->model(tab);
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->row(row).id == id)
                return row;
        return -1;
    }
    const ServiceBoardRow &row(CateringScreen::Tab tab, const QString &id)
    {
        return screen->model(tab)->row(rowOf(tab, id));
    }

    QWidget window;
    CateringScreen *screen = nullptr;
    QString m_sheet;
};

} // namespace

TEST_F(CateringScreenTest, EventsShowTheirStepsAndAmountsInTheRestaurantsCurrency)
{
    open();
    EXPECT_EQ(restaurant.requests("GET", u"/api/v1/catering/upcoming"_s).first().rawQuery,
              "days=30");
    constexpr auto all = CateringScreen::allEventsTab;
    EXPECT_EQ(screen->model(all)->rowCount(), 8);
    EXPECT_EQ(screen->model(CateringScreen::upcomingTab)->rowCount(), 5);
    EXPECT_EQ(cateringStepLabels(row(all, u"ce-4"_s)), (QStringList{u"Complete"_s, u"Cancel"_s}))
        << "started is in progress";
    EXPECT_EQ(row(all, u"ce-4"_s).chipColor, appliedTheme().colors().primary);
    EXPECT_EQ(row(all, u"ce-3"_s).chip, u"in_progress"_s) << "the wire text with its underscore";
    EXPECT_TRUE(cateringStepLabels(row(all, u"ce-5"_s)).isEmpty());
    const QString quoted = row(all, u"ce-1"_s).lines.first();
    EXPECT_TRUE(quoted.endsWith(u" · 120 guests · MVR 1,250.00"_s)) << quoted.toStdString();
    EXPECT_FALSE(quoted.contains(u'$'));
    EXPECT_TRUE(screen->figures()->isVisible());
    EXPECT_EQ(screen->figures()->value(0)->text(), u"8"_s);
    EXPECT_EQ(screen->figures()->value(1)->text(), u"MVR 980.00"_s);
    EXPECT_EQ(screen->figures()->value(2)->text(), u"5"_s);
    saveSnapshot(&window, u"catering"_s);

    QListView *list = screen->list(CateringScreen::upcomingTab);
    const int at = rowOf(CateringScreen::upcomingTab, u"ce-1"_s);
    list->scrollTo(list->model()->index(at, 0));
    drainEvents();
    const QRect confirm = screen->stepRect(CateringScreen::upcomingTab, at, u"Confirm"_s);
    ASSERT_FALSE(confirm.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, confirm.center());
    settle();
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/catering/:id/confirm"_s), 1);
    EXPECT_EQ(row(all, u"ce-1"_s).chip, u"confirmed"_s);
}

TEST_F(CateringScreenTest, TheFiguresBarHidesWhileTheFiguresAreEmpty)
{
    restaurant.onJson("GET", u"/api/v1/catering/stats"_s, Json{{"data", Json::object()}});
    open();
    EXPECT_EQ(screen->model(CateringScreen::allEventsTab)->rowCount(), 8);
    EXPECT_FALSE(screen->figures()->isVisible());
}

TEST_F(CateringScreenTest, AnEmptyTabSaysNoEvents)
{
    restaurant.onJson("GET", u"/api/v1/catering/upcoming"_s, Json{{"events", "none"}});
    open();
    EXPECT_TRUE(screen->emptyText(CateringScreen::upcomingTab)->isVisible());
    EXPECT_EQ(screen->emptyText(CateringScreen::upcomingTab)->text(), u"No events"_s);
    EXPECT_EQ(screen->figures()->value(2)->text(), u"0"_s);
}
