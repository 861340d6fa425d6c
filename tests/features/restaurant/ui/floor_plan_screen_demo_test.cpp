// The floor plan screen offscreen over the whole demo bistro on loopback: a staff switch from a
// server to the manager through the switch dialog keeps the floor drawn, the plan picker's
// list is as tall as its plans, and the joined partner of a seated group reads seated on the
// floor and in Floor Plan Setup.

#include "features/restaurant/floor/ui/floor_plan_screen.h"

#include "data/repositories/restaurant/staff_session_repository.h"
#include "data/repositories/restaurant/staff_session_repository_provider.h"

#include "features/restaurant/floor/state/floor_plan_editor_controller.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/floor/state/floor_plan_screen_model.h"
#include "features/restaurant/floor/ui/floor_grid_view.h"
#include "features/restaurant/floor/ui/floor_plan_setup_screen.h"
#include "features/restaurant/floor/ui/floor_plan_tables_pane.h"
#include "features/shell/ui/staff_switch_dialog.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>

#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kFloorDemoPlansPath = u"/api/v1/floor-plans"_s;

class FloorPlanScreenDemoTest : public SessionHolderFixture {
protected:
    FloorPlanScreenDemoTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, QString::fromLatin1(demo::kBistroId));
        registerDemoRestaurantRoutes(restaurant);
    }
    ~FloorPlanScreenDemoTest() override
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(top))
                top->close();
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    // A PIN sign-in at the bistro, as the sign-in screen leaves the session.
    void signInByPin(const char *pin)
    {
        const RestaurantStaffModel member = await(
            container.read(restaurantStaffSessionRepositoryProvider)
                ->switchStaff(QString::fromLatin1(demo::kBistroId), QString::fromLatin1(pin)));
        start(AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel({.id = demo::kBistroId, .name = "Kelvra Demo Bistro"}),
             .staff = StaffModel({.id = member.id(), .name = member.fullName()}),
             .selectedStoreBackend = StoreBackend::restaurant}));
    }
    FloorPlanScreen *open(int width, int height)
    {
        screen =
            std::make_unique<FloorPlanScreen>(container, nullptr, FloorPlanScreen::HooksFactory());
        screen->resize(width, height);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([this] { return floorShown(); }));
        drainEvents();
        return screen.get();
    }
    bool floorShown()
    {
        const FloorPlanState state = container.read(floorPlanProvider);
        return !state.isLoading && !state.tables.isEmpty() && screen->floorPage()->isVisible();
    }

    std::unique_ptr<FloorPlanScreen> screen;

private:
    QString m_sheet;
};

} // namespace

TEST_F(FloorPlanScreenDemoTest, SwitchingFromAServerToTheManagerKeepsTheFloor)
{
    signInByPin(demo::kRestaurantServerPin);
    const QByteArray serverId = state().staff()->id().toUtf8();
    open(1280, 800);
    const int plansBefore = restaurant.count("GET", kFloorDemoPlansPath);

    // The account menu's "Switch Staff": the manager's PIN in the four boxes.
    auto *dialog = new StaffSwitchDialog(container, screen.get());
    dialog->show();
    const QString pin = QString::fromLatin1(demo::kRestaurantManagerPin);
    for (int i = 0; i < pin.size(); ++i)
        dialog->boxes().at(i)->setText(pin.mid(i, 1));
    await(dialog->handleSwitch());
    ASSERT_EQ(state().status(), AuthStatus::staffLoggedIn);
    ASSERT_TRUE(state().staff().has_value());
    EXPECT_NE(state().staff()->id(), QString::fromLatin1(serverId));

    // The clear-all forgot the server's floor: the manager's is read again and drawn, never
    // "No floor plans yet" while the server has plans.
    ASSERT_TRUE(waitUntil([&] {
        return restaurant.count("GET", kFloorDemoPlansPath) > plansBefore && floorShown();
    })) << "the floor is read again for the manager";
    drainEvents();
    EXPECT_FALSE(screen->emptyPlansPage()->isVisible());
    EXPECT_EQ(container.read(floorPlanProvider).floorPlans.size(), 2);
    saveSnapshot(screen.get(), u"floor_after_staff_switch"_s);
}

TEST_F(FloorPlanScreenDemoTest, ThePlanPickersListIsAsTallAsItsPlans)
{
    signInByPin(demo::kRestaurantManagerPin);
    open(1280, 800);
    // Either plan chosen: the list opens below the picker, every plan's row whole in it and no
    // blank band above or below them.
    for (const QString &planId : {u"fp-1"_s, u"fp-2"_s}) {
        SCOPED_TRACE(planId.toStdString());
        await(container.notifier(floorPlanProvider)->selectFloorPlan(planId));
        drainEvents();
        auto *combo = screen->findChild<QComboBox *>(u"floorPlanCombo"_s);
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(combo->isVisible());
        ASSERT_EQ(combo->count(), 2);
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }));
        drainEvents();
        const QRect inside = list->viewport()->rect();
        int rows = 0;
        for (int row = 0; row < combo->count(); ++row) {
            const QRect shown = list->visualRect(combo->model()->index(row, 0));
            rows += shown.height();
            EXPECT_TRUE(shown.height() > 0 && shown.top() >= inside.top() &&
                        shown.bottom() <= inside.bottom())
                << combo->itemText(row).toStdString() << " is cut: " << shown.y() << "+"
                << shown.height() << " in " << inside.height();
        }
        EXPECT_LE(list->window()->height(), rows + 2 * list->height() - 2 * inside.height())
            << "the list is " << list->window()->height() << " high for " << rows << " of rows";
        EXPECT_GE(list->window()->y(), combo->mapToGlobal(QPoint(0, 0)).y())
            << "it opens below the picker, not over it";
        saveSnapshot(list->window(), u"floor_plan_picker_open_"_s + planId);
        combo->hidePopup();
        drainEvents();
    }
}

// T7 and T8 stand joined. The server seats the group at its primary, T7, and leaves T8 as it
// was: the floor's card of T8 and its row in Floor Plan Setup read the group's state, in the
// floor's colour of it, so no host takes T8 for a free table.
TEST_F(FloorPlanScreenDemoTest, TheJoinedPartnerOfASeatedGroupReadsSeated)
{
    signInByPin(demo::kRestaurantManagerPin);
    open(1280, 800);
    const auto idOf = [this](const QString &name) {
        for (const TableModel &table : container.read(floorPlanProvider).tables)
            if (table.name() == name)
                return table.id();
        return QString();
    };
    const QString t7 = idOf(u"T7"_s);
    const QString t8 = idOf(u"T8"_s);
    ASSERT_FALSE(t7.isEmpty());
    ASSERT_FALSE(t8.isEmpty());
    await(container.notifier(floorPlanProvider)->seatGuests(t7, 6));
    drainEvents();
    for (const TableModel &table : container.read(floorPlanProvider).tables)
        if (table.id() == t8)
            ASSERT_EQ(table.status(), TableStatus::available) << "as the server keeps it";

    for (const QString &id : {t7, t8}) {
        SCOPED_TRACE(id.toStdString());
        FloorTableCard *card = screen->gridView()->card(id);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->content().pillText, u"Seated"_s);
        EXPECT_EQ(card->content().color, floorStatusColor(TableStatus::occupied));
    }
    EXPECT_EQ(screen->gridView()->card(t8)->content().seatsText, u"4"_s)
        << "its seats, not guests of its own";

    FloorPlanSetupScreen setup(container);
    setup.resize(1000, 760);
    setup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&setup));
    ASSERT_TRUE(waitUntil([&] {
        return !setup.controller().state().tables.isEmpty() && !setup.controller().state().loading;
    }));
    setup.rightTabs()->setCurrentIndex(1);
    drainEvents();
    for (const QString &id : {t7, t8}) {
        SCOPED_TRACE(id.toStdString());
        QWidget *row = setup.tablesPane()->row(id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->findChild<QLabel *>(u"floorTableRowStatus"_s)->text(), u"Seated"_s);
    }
}
