// The hub's waste reduction page offscreen over the demo bistro on loopback: the restaurant's
// own paths, the step each status offers, the figures in the restaurant's currency, a step
// pressed on its card, and a page that never shows one restaurant's lists under another.

#include "features/restaurant/insights/ui/waste_reduction_screen.h"

#include "features/restaurant/common/ui/restaurant_data_gate.h"
#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/service_board_list.h"
#include "features/restaurant/common/ui/service_board_parts.h"
#include "features/restaurant/insights/state/waste_reduction_provider.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/restaurant_board_screen_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

AuthState wasteSession(const QString &id, StoreBackend backend = StoreBackend::restaurant)
{
    return AuthState(
        {.status = AuthStatus::staffLoggedIn,
         .selectedStore = StoreModel({.id = id, .name = "Bistro", .currency = u"MVR"_s}),
         .selectedStoreBackend = backend});
}

QStringList wasteControls(const ServiceBoardRow &row)
{
    QStringList labels;
    for (const ServiceBoardStep &step : row.steps)
        labels.append(step.inert ? u"["_s + step.label + u"]"_s : step.label);
    return labels;
}

class WasteReductionScreenTest : public RestaurantBoardScreenFixture<WasteReductionScreen> {
protected:
    WasteReductionScreenTest()
    {
        registerDemoRestaurantWasteRoutes(restaurant, demoToday());
        start(wasteSession(u"21"_s));
    }
    int rowOf(const QString &id)
    {
        ServiceBoardModel *model = screen->model(WasteReductionScreen::recommendationsTab);
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->row(row).id == id)
                return row;
        return -1;
    }
    const ServiceBoardRow &row(const QString &id)
    {
        return screen->model(WasteReductionScreen::recommendationsTab)->row(rowOf(id));
    }
    void press(const QString &id, const QString &label)
    {
        QListView *list = screen->list(WasteReductionScreen::recommendationsTab);
        const int at = rowOf(id);
        list->scrollTo(list->model()->index(at, 0));
        drainEvents();
        const QRect control = screen->stepRect(WasteReductionScreen::recommendationsTab, at, label);
        ASSERT_FALSE(control.isEmpty()) << label.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, control.center());
        settle();
    }
};

} // namespace

TEST(WasteReductionViews, RecommendationsAnalysesAndFiguresReadWhatIsPresent)
{
    const WasteRecommendationView bare = wasteRecommendationOf(Json::object());
    EXPECT_EQ(bare.title, u"Recommendation"_s);
    EXPECT_EQ(bare.status, u"pending"_s);
    EXPECT_TRUE(bare.priority.isEmpty());
    EXPECT_FALSE(bare.urgent);
    EXPECT_EQ(bare.steps, (QList<WasteStep>{WasteStep::accept, WasteStep::reject}));
    const WasteRecommendationView named = wasteRecommendationOf(Json{{"name", "Smaller pans"},
                                                                     {"priority", "critical"},
                                                                     {"status", nullptr},
                                                                     {"estimated_impact", 40}});
    EXPECT_EQ(named.title, u"Smaller pans"_s);
    EXPECT_TRUE(named.urgent);
    EXPECT_EQ(named.status, u"pending"_s) << "a null status is absent";
    EXPECT_EQ(named.impact, u"40"_s);

    const struct {
        const char *status;
        QList<WasteStep> steps;
        bool implemented;
    } statuses[] = {
        {"pending", {WasteStep::accept, WasteStep::reject}, false},
        {"suggested", {WasteStep::accept, WasteStep::reject}, false},
        {"accepted", {WasteStep::start}, false},
        {"in_progress", {WasteStep::implement}, false},
        {"started", {WasteStep::implement}, false},
        {"implemented", {}, true},
        {"rejected", {}, false},
        {"Pending", {}, false},
    };
    for (const auto &c : statuses) {
        const WasteRecommendationView view = wasteRecommendationOf(Json{{"status", c.status}});
        EXPECT_EQ(view.steps, c.steps) << c.status;
        EXPECT_EQ(view.implemented, c.implemented) << c.status;
    }

    EXPECT_EQ(wasteAnalysisOf(Json::object()).title, u" → "_s);
    EXPECT_FALSE(wasteAnalysisOf(Json::object()).subtitle);
    EXPECT_EQ(wasteAnalysisOf(Json{{"total_waste", 12.5}, {"findings_count", 3}}).subtitle,
              u"12.5 findings"_s);

    const auto empty = wasteFigures(Json::object(), std::nullopt);
    EXPECT_EQ(empty[0].value, u"MVR 0"_s) << "the default currency, never a dollar";
    EXPECT_EQ(empty[0].label, u"Waste"_s);
    EXPECT_EQ(empty[1].value, u"0%"_s);
    EXPECT_EQ(empty[2].value, u"MVR 0"_s);
    const auto read =
        wasteFigures(Json{{"waste_cost", 120}, {"reduction", 7}, {"savings", 33.5}}, u"eur"_s);
    EXPECT_EQ(read[0].value, u"EUR 120"_s);
    EXPECT_EQ(read[1].value, u"7%"_s);
    EXPECT_EQ(read[2].value, u"EUR 33.5"_s);
}

TEST_F(WasteReductionScreenTest, TheRestaurantsBoardShowsEachStatusWithItsControls)
{
    open();
    for (const char *path : {"statistics", "recommendations", "analyses"})
        EXPECT_EQ(restaurant.count("GET", u"/api/v1/restaurants/21/waste-reduction/"_s +
                                              QString::fromLatin1(path)),
                  1)
            << path;
    EXPECT_EQ(screen->gate()->face(), RestaurantDataGate::Face::content);
    const ColorScheme &colors = appliedTheme().colors();
    const struct {
        const char *id;
        QStringList controls;
        QColor colour;
    } cases[] = {
        {"wr-1", {u"Accept"_s, u"Reject"_s}, colors.error},
        {"wr-2", {u"Accept"_s, u"Reject"_s}, colors.tertiary},
        {"wr-3", {u"Start"_s}, colors.tertiary},
        {"wr-4", {u"Implemented"_s}, colors.error},
        {"wr-5", {u"Implemented"_s}, colors.tertiary},
        {"wr-6", {u"[Implemented]"_s}, colors.tertiary},
        {"wr-7", {}, colors.error},
    };
    for (const auto &c : cases) {
        const ServiceBoardRow &shown = row(QString::fromLatin1(c.id));
        EXPECT_EQ(wasteControls(shown), c.controls) << c.id;
        EXPECT_EQ(shown.chipColor, c.colour) << c.id;
    }
    EXPECT_EQ(row(u"wr-1"_s).lines,
              (QStringList{u"Tuna thrown away on three of the last four Saturdays."_s,
                           u"Impact: Saves about MVR 420 a week"_s}));
    EXPECT_EQ(screen->figures()->value(0)->text(), u"MVR 120"_s);
    EXPECT_EQ(screen->figures()->label(0)->text(), u"Waste"_s);
    EXPECT_EQ(screen->figures()->value(1)->text(), u"18.5%"_s);
    EXPECT_EQ(screen->figures()->value(2)->text(), u"MVR 455"_s);
    saveSnapshot(&window, u"waste_reduction"_s);

    screen->tabs()->setCurrentIndex(WasteReductionScreen::analysesTab);
    drainEvents();
    ServiceBoardModel *analyses = screen->model(WasteReductionScreen::analysesTab);
    ASSERT_EQ(analyses->rowCount(), 3);
    const QString week = demoToday().addDays(-6).toString(Qt::ISODate) + u" → "_s +
                         demoToday().toString(Qt::ISODate);
    EXPECT_EQ(analyses->row(0).title, week);
    EXPECT_EQ(analyses->row(0).lines, QStringList{u"12.5 findings"_s});
    EXPECT_EQ(analyses->row(1).lines, QStringList{u"4 findings"_s});
    EXPECT_TRUE(analyses->row(2).lines.isEmpty());
    saveSnapshot(&window, u"waste_reduction_analyses"_s);
}

TEST_F(WasteReductionScreenTest, AStepMovesARecommendationAndARefusedOneShowsWithoutAReload)
{
    open();
    press(u"wr-1"_s, u"Accept"_s);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/restaurants/21/waste-reduction/recommendations/"
                                       u"wr-1/accept"_s),
              1);
    EXPECT_EQ(wasteControls(row(u"wr-1"_s)), QStringList{u"Start"_s}) << "from the reload";
    press(u"wr-1"_s, u"Start"_s);
    press(u"wr-1"_s, u"Implemented"_s);
    EXPECT_EQ(wasteControls(row(u"wr-1"_s)), QStringList{u"[Implemented]"_s});
    const RecordedRequest implemented =
        restaurant
            .requests("POST", u"/api/v1/restaurants/21/waste-reduction/recommendations/"
                              u"wr-1/implemented"_s)
            .first();
    EXPECT_EQ(implemented.json(), Json::object());

    // The chip sends nothing.
    const int posts = int(restaurant.requests().size());
    press(u"wr-6"_s, u"Implemented"_s);
    EXPECT_EQ(int(restaurant.requests().size()), posts);

    // The server refuses a step its status does not allow: the banner, and no reload.
    const int loads =
        restaurant.count("GET", u"/api/v1/restaurants/21/waste-reduction/recommendations"_s);
    EXPECT_FALSE(await(container.notifier(wasteReductionProvider)->implement(u"wr-3"_s)));
    drainEvents();
    EXPECT_TRUE(screen->errorBand()->isVisible());
    EXPECT_EQ(screen->errorBand()->text()->text(),
              u"The recommendation cannot move from accepted."_s);
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/restaurants/21/waste-reduction/recommendations"_s),
              loads);
    screen->errorBand()->closeButton()->click();
    drainEvents();
    EXPECT_FALSE(screen->errorBand()->isVisible());
}

TEST_F(WasteReductionScreenTest, AnotherRestaurantNeverShowsTheFirstOnesLists)
{
    restaurant.onFilter(
        "GET", u"/api/v1/restaurants/:rid/waste-reduction/recommendations"_s,
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            answer.delay = std::chrono::seconds(3);
            return answer;
        });
    open(false);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    EXPECT_EQ(screen->gate()->face(), RestaurantDataGate::Face::loading);
    holder->update([](AuthState::Fields &fields) {
        fields.selectedStore = StoreModel({.id = u"22"_s, .name = "Harbour", .currency = u"MVR"_s});
    });
    clock.advance(std::chrono::seconds(4));
    ASSERT_TRUE(waitUntil([&] {
        return restaurant.count("GET", u"/api/v1/restaurants/22/waste-reduction/analyses"_s) == 1;
    }));
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    clock.advance(std::chrono::seconds(4));
    settle();
    EXPECT_EQ(screen->model(WasteReductionScreen::recommendationsTab)->rowCount(), 0);
    EXPECT_FALSE(screen->figures()->isVisible());
    EXPECT_EQ(screen->gate()->face(), RestaurantDataGate::Face::empty);
    EXPECT_EQ(screen->errorBand()->text()->text(), u"This restaurant has no waste data here."_s);
}

TEST_F(WasteReductionScreenTest, WithoutARestaurantNothingIsSent)
{
    start(wasteSession(u"5"_s, StoreBackend::retail));
    open();
    EXPECT_EQ(screen->errorBand()->text()->text(), u"Select a restaurant to continue."_s);
    screen->refreshButton()->click();
    settle();
    screen->gate()->retryButton()->click();
    settle();
    EXPECT_TRUE(restaurant.requests().isEmpty());
    EXPECT_EQ(screen->gate()->face(), RestaurantDataGate::Face::empty);
}
