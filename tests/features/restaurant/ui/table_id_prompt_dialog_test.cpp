// The seat prompt over the demo bistro's floor on loopback and the fake clock: opened on an empty
// floor it loads the floor once, showing progress until the plans come, "No tables loaded" while
// their tables are still on the way, then the tiles; a floor whose plan has no tables shows
// "No tables loaded" and loads nothing more.

#include "features/restaurant/guests/ui/table_id_prompt_dialog.h"

#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kSeatPromptPlans = u"/api/v1/floor-plans"_s;
const QString kSeatPromptTables = u"/api/v1/tables"_s;

class TableIdPromptDialogTest : public SessionHolderFixture {
protected:
    TableIdPromptDialogTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        registerDemoRestaurantFloorRoutes(restaurant);
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~TableIdPromptDialogTest() override
    {
        prompt.reset();
        waitUntil([this] {
            return restaurant.pendingResponses() == 0 &&
                   !container.read(floorPlanProvider).isLoading;
        });
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }
    void open(int partySize)
    {
        prompt = std::make_unique<TableIdPromptDialog>(container, partySize);
        prompt->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(prompt.get()));
        drainEvents();
    }
    bool showsProgress() const
    {
        auto *bar = prompt->findChild<QProgressBar *>(u"seatPromptLoading"_s);
        return bar && bar->isVisibleTo(prompt.get());
    }
    // The texts of the "no tables" view; empty when it is not shown.
    QStringList emptyTexts() const
    {
        QStringList texts;
        QWidget *empty = prompt->findChild<QWidget *>(u"seatPromptEmpty"_s);
        if (!empty || !empty->isVisibleTo(prompt.get()))
            return texts;
        for (QLabel *label : empty->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                texts << label->text();
        return texts;
    }

    std::unique_ptr<TableIdPromptDialog> prompt;

private:
    QString m_sheet;
};

const QStringList kNoTablesTexts{u"No tables loaded"_s,
                                 u"Open the Floor tab first, or use Enter ID."_s};

} // namespace

TEST_F(TableIdPromptDialogTest, OnAnEmptyFloorItLoadsOnceShowingProgressThenTheTiles)
{
    for (const QString &path : {kSeatPromptPlans, kSeatPromptTables}) {
        restaurant.onFilter("GET", path,
                            [](const RecordedRequest &, const RouteParams &,
                               const FakeBackend::Next &next) { return next().withDelay(1s); });
    }
    open(6);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    drainEvents();
    EXPECT_EQ(restaurant.count("GET", kSeatPromptPlans), 1);
    EXPECT_TRUE(showsProgress());
    EXPECT_TRUE(emptyTexts().isEmpty());
    EXPECT_FALSE(prompt->seatButton()->isEnabled());

    // The plans came; their tables are still on the way.
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("GET", kSeatPromptTables) == 1; }));
    drainEvents();
    EXPECT_FALSE(showsProgress());
    EXPECT_EQ(emptyTexts(), kNoTablesTexts);

    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return prompt->tile(u"tbl-1"_s) != nullptr; }));
    drainEvents();
    EXPECT_FALSE(showsProgress());
    EXPECT_TRUE(emptyTexts().isEmpty());
    EXPECT_EQ(restaurant.count("GET", kSeatPromptPlans), 1);
    // A party of six: T1 (2 seats) is too small yet can be picked; T4 (6 seats) would fit but
    // its guests have their check, so it is marked and not offered.
    EXPECT_EQ(prompt->tile(u"tbl-1"_s)->text(), QString::fromUtf8("T1\nSeats 2 \u00b7 too small"));
    EXPECT_EQ(prompt->tile(u"tbl-4"_s)->text(), u"T4\nSeats 6\nCheck presented"_s);
    EXPECT_FALSE(prompt->tile(u"tbl-4"_s)->isEnabled());
    prompt->tile(u"tbl-1"_s)->click();
    drainEvents();
    EXPECT_TRUE(prompt->seatButton()->isEnabled());
    EXPECT_EQ(prompt->answer(), u"tbl-1"_s);
}

TEST_F(TableIdPromptDialogTest, APlanWithoutTablesShowsNoTablesAndLoadsNothingMore)
{
    restaurant.onJson("GET", kSeatPromptTables, Json{{"data", Json::array()}});
    auto floor = container.notifier(floorPlanProvider);
    await(floor->loadFloorPlans());
    ASSERT_FALSE(container.read(floorPlanProvider).floorPlans.isEmpty());
    restaurant.clearRequests();

    open(2);
    drainEvents();
    EXPECT_EQ(emptyTexts(), kNoTablesTexts);
    EXPECT_FALSE(showsProgress());
    EXPECT_FALSE(prompt->seatButton()->isEnabled());
    EXPECT_TRUE(restaurant.requests().isEmpty());

    // Enter ID stays open to the host.
    prompt->switchButton()->click();
    prompt->manualField()->setText(u" T-12 "_s);
    EXPECT_TRUE(prompt->seatButton()->isEnabled());
    EXPECT_EQ(prompt->answer(), u"T-12"_s);
}
