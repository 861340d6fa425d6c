// The shifts page offscreen over the real session and the demo bistro's roster on loopback:
// this week's grid (the overnight shift marked), a shift added from a cell and in the grid
// after the save, today's attendance buttons by status and their calls, the no-show note,
// the narrow list with its date headers and count, the details dialog's cancel, a server
// without the editing controls, and the roster grid alone over a month's end.

#include "features/restaurant/staff/ui/scheduling_access_notice.h"
#include "features/restaurant/staff/ui/shifts_screen.h"

#include "data/repositories/restaurant/staff_session_repository.h"
#include "data/repositories/restaurant/staff_session_repository_provider.h"
#include "features/restaurant/common/ui/restaurant_data_gate.h"
#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "features/restaurant/staff/state/shifts_provider.h"
#include "features/restaurant/staff/ui/shift_editor_dialog.h"
#include "features/restaurant/staff/ui/weekly_roster.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

class ShiftsScreenTest : public SessionHolderFixture {
protected:
    ShiftsScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        // A Thursday: the week runs from Monday the 14th.
        clock.setNow(QDateTime(QDate(2026, 12, 17), QTime(10, 0), Qt::LocalTime));
        registerDemoRestaurantRoutes(restaurant);
        registerDemoRestaurantShiftRoutes(restaurant, clock.now().date());
    }
    ~ShiftsScreenTest() override
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(window))
                window->close();
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    void signInByPin(const char *pin)
    {
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
        const RestaurantStaffModel member =
            await(container.read(restaurantStaffSessionRepositoryProvider)
                      ->switchStaff(u"21"_s, QString::fromLatin1(pin)));
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro"}),
                         .staff = StaffModel({.id = member.id(), .name = member.fullName()}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ShiftsScreen *open(int width, bool manager = true)
    {
        screen = std::make_unique<ShiftsScreen>(container);
        screen->resize(width, 820);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([&] {
            const ShiftsState state = container.read(shiftsProvider);
            const AsyncValue<bool> access = container.read(schedulingManagerProvider);
            return state.hasLoaded && !state.isLoading && access.hasValue() &&
                   access.value() == manager;
        }));
        drainEvents();
        return screen.get();
    }
    bool settled()
    {
        const ShiftsState state = container.read(shiftsProvider);
        return !state.isLoading && !state.isSaving;
    }
    QFrame *todayCardOf(const QString &name)
    {
        for (QFrame *card : screen->todayCards())
            if (shownTexts(card).contains(name))
                return card;
        return nullptr;
    }
    int rowOf(const WeeklyRoster *roster, const QString &name)
    {
        for (int row = 0; row < roster->model().rows().size(); ++row)
            if (roster->model().rows().at(row).name == name)
                return row;
        return -1;
    }
    void clickIn(WeeklyRoster *roster, const QRect &rect)
    {
        WeeklyRosterGrid *grid = roster->grid();
        roster->scrollArea()->ensureVisible(rect.center().x(), rect.center().y(), 10, 10);
        drainEvents();
        QTest::mouseClick(grid, Qt::LeftButton, {}, rect.center());
    }

    std::unique_ptr<ShiftsScreen> screen;

private:
    QString m_sheet;
};

} // namespace

TEST_F(ShiftsScreenTest, AManagerSeesThisWeeksRosterAndAddsAShiftFromACell)
{
    signInByPin(demo::kRestaurantManagerPin);
    ShiftsScreen *shifts = open(1280);
    EXPECT_EQ(shifts->displayedMonday(), QDate(2026, 12, 14));
    EXPECT_EQ(container.read(shiftsProvider).filter.from, u"2026-12-14"_s);
    EXPECT_EQ(container.read(shiftsProvider).filter.to, u"2026-12-20"_s);
    shifts->tabs()->setCurrentIndex(1);
    drainEvents();
    WeeklyRoster *roster = shifts->roster();
    ASSERT_TRUE(roster->isVisible());
    EXPECT_TRUE(roster->canEdit());
    EXPECT_EQ(shifts->weekButton()->text(), u"Dec 14 - Dec 20, 2026"_s);
    EXPECT_EQ(shifts->countLine()->text(), u"18 shifts this week"_s);
    EXPECT_EQ(roster->grid()->accessibleName(), u"Weekly staff roster"_s);
    EXPECT_EQ(roster->model().todayColumn(), 3);
    // The inactive server has no shift this week and so no row.
    QStringList names;
    for (const RosterRow &row : roster->model().rows())
        names << row.name;
    EXPECT_EQ(names, (QStringList{u"Ahmed Rizwan"_s, u"Aminath Leena"_s, u"Fathimath Zahir"_s,
                                  u"Hassan Nizam"_s}));
    const int hassan = rowOf(roster, u"Hassan Nizam"_s);
    const QList<int> friday = roster->model().cell(hassan, 4);
    ASSERT_EQ(friday.size(), 1);
    EXPECT_EQ(rosterBlockFacts(roster->model().shifts().at(friday.first())).timeLine,
              u"22:00 - 06:00 (+1 day)"_s);
    saveSnapshot(shifts, u"weekly_roster_week"_s);

    // "+ Add shift" on Aminath's Monday opens the editor on that day for her.
    const int aminath = rowOf(roster, u"Aminath Leena"_s);
    clickIn(roster, roster->grid()->addRect(aminath, 0));
    auto *editor = waitForTopLevel<ShiftEditorDialog>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(waitUntil([&] { return editor->staffPicker()->isVisible(); }));
    EXPECT_EQ(editor->titleLabel()->text(), u"Create shift"_s);
    EXPECT_EQ(editor->form().day, QDate(2026, 12, 14));
    EXPECT_EQ(editor->staffPicker()->currentText(), u"Aminath Leena"_s);
    EXPECT_EQ(editor->rolePicker()->currentText(), u"Server"_s);
    EXPECT_EQ(editor->summaryLabel()->text(), u"8h 0m scheduled"_s);
    editor->setStartTime(QTime(10, 0));
    editor->setEndTime(QTime(16, 30));
    editor->breakField()->setText(u"30"_s);
    Q_EMIT editor->breakField()->textEdited(u"30"_s);
    EXPECT_EQ(editor->summaryLabel()->text(), u"6h 30m scheduled | 6h 0m excluding break"_s);
    saveOverHost(shifts, editor, u"shifts_screen_editor"_s);
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shownTopLevel<ShiftEditorDialog>() == nullptr; }));
    ASSERT_TRUE(waitUntil([&] {
        return settled() && roster->model().cell(rowOf(roster, u"Aminath Leena"_s), 0).size() == 1;
    }));
    const RecordedRequest created = restaurant.requests("POST", u"/api/v1/shifts"_s).first();
    EXPECT_EQ(created.json(), (Json{{"staff_id", demo::bistroStaffId(603).toStdString()},
                                    {"role", "server"},
                                    {"scheduled_start", "2026-12-14T10:00:00.000"},
                                    {"scheduled_end", "2026-12-14T16:30:00.000"},
                                    {"scheduled_break_minutes", 30},
                                    {"notes", ""}}));
    EXPECT_FALSE(created.header("idempotency-key").isEmpty());
    EXPECT_EQ(shifts->countLine()->text(), u"19 shifts this week"_s);

    // The week bar moves by seven days and back.
    shifts->previousWeekButton()->click();
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(shifts->displayedMonday(), QDate(2026, 12, 7));
    EXPECT_EQ(shifts->countLine()->text(), u"0 shifts this week"_s);
    shifts->thisWeekButton()->click();
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(shifts->displayedMonday(), QDate(2026, 12, 14));
    shifts->selectWeek(QDate(2026, 12, 23)); // a Wednesday
    EXPECT_EQ(shifts->displayedMonday(), QDate(2026, 12, 21));
    shifts->selectWeek(QDate(2026, 12, 20)); // a Sunday
    EXPECT_EQ(shifts->displayedMonday(), QDate(2026, 12, 14));
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
}

TEST_F(ShiftsScreenTest, TodaysCardsOfferTheAttendanceStepsTheirStatusAllows)
{
    signInByPin(demo::kRestaurantManagerPin);
    ShiftsScreen *shifts = open(900);
    ASSERT_EQ(shifts->todayCards().size(), 3);
    QFrame *working = todayCardOf(u"Fathimath Zahir"_s);
    QFrame *waiting = todayCardOf(u"Ahmed Rizwan"_s);
    ASSERT_TRUE(working && waiting);
    EXPECT_TRUE(shownTexts(working).contains(u"In Progress"_s));
    EXPECT_TRUE(shownTexts(working).contains(u"Break: 30 min"_s));
    EXPECT_TRUE(shownTexts(working).contains(u"09:00 – 17:00"_s));
    EXPECT_NE(ShiftsScreen::cardButton(working, u"Start Break"_s), nullptr);
    EXPECT_NE(ShiftsScreen::cardButton(working, u"Clock Out"_s), nullptr);
    EXPECT_EQ(ShiftsScreen::cardButton(working, u"Clock In"_s), nullptr);
    EXPECT_NE(ShiftsScreen::cardButton(waiting, u"Clock In"_s), nullptr);
    EXPECT_NE(ShiftsScreen::cardButton(waiting, u"No-show"_s), nullptr);
    EXPECT_NE(ShiftsScreen::cardButton(waiting, u"Edit / reassign"_s), nullptr);
    saveSnapshot(shifts, u"shifts_screen_today"_s);

    ShiftsScreen::cardButton(working, u"Start Break"_s)->click();
    ASSERT_TRUE(waitUntil([&] {
        QFrame *card = todayCardOf(u"Fathimath Zahir"_s);
        return settled() && card && ShiftsScreen::cardButton(card, u"End Break"_s);
    }));
    QFrame *onBreak = todayCardOf(u"Fathimath Zahir"_s);
    EXPECT_NE(ShiftsScreen::cardButton(onBreak, u"Clock Out"_s), nullptr);
    EXPECT_EQ(ShiftsScreen::cardButton(onBreak, u"Clock In"_s), nullptr);
    EXPECT_EQ(ShiftsScreen::cardButton(onBreak, u"No-show"_s), nullptr);
    EXPECT_EQ(restaurant.requests("POST", u"/api/v1/shifts/:id/break/start"_s).first().body, "{}");
    ShiftsScreen::cardButton(onBreak, u"Clock Out"_s)->click();
    ASSERT_TRUE(waitUntil([&] {
        QFrame *card = todayCardOf(u"Fathimath Zahir"_s);
        return settled() && card && shownTexts(card).contains(u"Completed"_s);
    }));
    EXPECT_TRUE(todayCardOf(u"Fathimath Zahir"_s)->findChildren<QPushButton *>().isEmpty())
        << "a finished shift offers nothing";
    EXPECT_EQ(restaurant.requests("POST", u"/api/v1/shifts/:id/clock-out"_s).first().body, "");

    // A no-show with a note sends the trimmed note.
    ShiftsScreen::cardButton(todayCardOf(u"Ahmed Rizwan"_s), u"No-show"_s)->click();
    auto *noShow = waitForTopLevel<QDialog>();
    ASSERT_NE(noShow, nullptr);
    EXPECT_EQ(noShow->windowTitle(), u"Mark as No-show?"_s);
    noShow->findChild<QLineEdit *>(u"shiftNoShowNote"_s)->setText(u"  Phone off  "_s);
    noShow->findChild<QPushButton *>(u"shiftNoShowConfirm"_s)->click();
    ASSERT_TRUE(waitUntil([&] {
        QFrame *card = todayCardOf(u"Ahmed Rizwan"_s);
        return settled() && card && shownTexts(card).contains(u"No Show"_s);
    }));
    EXPECT_EQ(restaurant.requests("POST", u"/api/v1/shifts/:id/no-show"_s).first().json(),
              (Json{{"note", "Phone off"}}));
}

TEST_F(ShiftsScreenTest, ANarrowWeekIsAListByDayWithoutAttendanceAndTheDetailsCancel)
{
    signInByPin(demo::kRestaurantManagerPin);
    ShiftsScreen *shifts = open(900);
    shifts->tabs()->setCurrentIndex(1);
    drainEvents();
    EXPECT_FALSE(shifts->roster()->isVisible());
    const QStringList headers = shifts->weekDateHeaders();
    ASSERT_EQ(headers.size(), 7);
    EXPECT_EQ(headers.first(), u"Mon, Dec 14, 2026"_s);
    for (QFrame *card : shifts->weekCards()) {
        EXPECT_EQ(ShiftsScreen::cardButton(card, u"Clock In"_s), nullptr);
        EXPECT_EQ(ShiftsScreen::cardButton(card, u"Clock Out"_s), nullptr);
    }
    saveSnapshot(shifts, u"shifts_screen_list"_s);

    // Narrowed to the inactive server, who has no shift: the empty view.
    const int ismail = shifts->staffFilter()->findData(demo::bistroStaffId(605));
    ASSERT_GE(ismail, 0);
    shifts->staffFilter()->setCurrentIndex(ismail);
    Q_EMIT shifts->staffFilter()->activated(ismail);
    ASSERT_TRUE(waitUntil([&] { return settled() && shifts->weekEmptyView()->isVisible(); }));
    EXPECT_EQ(restaurant.requests("GET", u"/api/v1/shifts"_s).last().queryValue(u"staff_id"_s),
              demo::bistroStaffId(605));
    EXPECT_EQ(shifts->countLine()->text(), u"0 shifts this week"_s);
    Q_EMIT shifts->staffFilter()->activated(0);
    const int scheduled = shifts->statusFilter()->findData(u"cancelled"_s);
    Q_EMIT shifts->statusFilter()->activated(scheduled);
    ASSERT_TRUE(
        waitUntil([&] { return settled() && !container.read(shiftsProvider).filter.staffId; }));
    EXPECT_EQ(container.read(shiftsProvider).filter.status, u"cancelled"_s);
    Q_EMIT shifts->statusFilter()->activated(0);
    ASSERT_TRUE(waitUntil([&] { return settled() && shifts->weekCards().size() == 18; }));

    // The details of a scheduled shift: cancel after the question, with {}.
    const ShiftRecord sunday = container.read(shiftsProvider).shifts.last();
    shifts->showDetails(sunday);
    auto *details = waitForTopLevel<QDialog>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->windowTitle(), u"Shift details"_s);
    EXPECT_TRUE(shownTexts(details).contains(u"Aminath Leena"_s));
    EXPECT_EQ(details->findChildren<QPushButton *>(u"Clock In"_s).size(), 0);
    saveOverHost(shifts, details, u"shifts_screen_details"_s);
    QPushButton *cancel = nullptr;
    for (QPushButton *button : details->findChildren<QPushButton *>())
        if (button->text() == u"Cancel shift"_s)
            cancel = button;
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    ConfirmDialog *question = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowTitle(), u"Cancel scheduled shift?"_s);
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return settled() && restaurant.count("POST", u"/api/v1/shifts/:id/cancel"_s) == 1 &&
               container.read(shiftsProvider).shifts.last().status() == u"cancelled"_s;
    }));
    EXPECT_EQ(restaurant.requests("POST", u"/api/v1/shifts/:id/cancel"_s).first().body, "{}");
}

TEST_F(ShiftsScreenTest, AServerSeesTheRosterWithoutTheEditingControls)
{
    signInByPin(demo::kRestaurantServerPin);
    ShiftsScreen *shifts = open(1280, false);
    EXPECT_EQ(shifts->accessNotice()->face(), SchedulingAccessNotice::Face::noAccess);
    EXPECT_TRUE(shifts->accessNotice()->noAccessText()->isVisible());
    EXPECT_EQ(shifts->accessNotice()->noAccessText()->text(),
              u"An active owner or manager is required to change schedules."_s);
    EXPECT_FALSE(shifts->createButton()->isVisible());
    EXPECT_FALSE(shifts->createIconButton()->isVisible());
    QFrame *waiting = todayCardOf(u"Ahmed Rizwan"_s);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(ShiftsScreen::cardButton(waiting, u"Edit / reassign"_s), nullptr);
    EXPECT_NE(ShiftsScreen::cardButton(waiting, u"Clock In"_s), nullptr)
        << "attendance is not kept to managers";
    shifts->tabs()->setCurrentIndex(1);
    drainEvents();
    EXPECT_FALSE(shifts->roster()->canEdit());
    EXPECT_TRUE(shifts->roster()->grid()->addRect(0, 0).isNull());
    saveSnapshot(shifts, u"shifts_screen_server_roster"_s);
}

TEST_F(ShiftsScreenTest, ACancelConfirmedAfterTheRestaurantChangedSendsNothing)
{
    signInByPin(demo::kRestaurantManagerPin);
    open(900);
    QFrame *waiting = todayCardOf(u"Aminath Leena"_s);
    ASSERT_NE(waiting, nullptr);
    ShiftsScreen::cardButton(waiting, u"Cancel shift"_s)->click();
    ConfirmDialog *question = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(shownTexts(question).contains(
        u"This removes the assignment from active coverage. The cancelled shift remains in the "
        "roster history."_s));
    store->set(StorageKeys::selectedRestaurantId, u"22"_s);
    holder->update([](AuthState::Fields &fields) {
        fields.selectedStore = StoreModel({.id = u"22"_s, .name = "Lagoon"});
    });
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([] { return shownTopLevel<ConfirmDialog>() == nullptr; }));
    drainEvents();
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/shifts/:id/cancel"_s), 0);
}

TEST(WeeklyRosterTest, AWeekOverAMonthsEndOpensAndAddsFromCellsAndKeys)
{
    applyTheme(*qApp, AppTheme::light());
    WeeklyRoster roster;
    RestaurantStaffModel::Fields fields;
    fields.id = u"s-1"_s;
    fields.firstName = u"Mariyam"_s;
    fields.lastName = u"Shifa"_s;
    QList<ShiftRecord> shifts;
    for (const Json &object : {
             Json{{"id", "a"},
                  {"staff_id", "s-1"},
                  {"scheduled_date", "2026-12-01"},
                  {"scheduled_start", "2026-12-01T22:00:00.000"},
                  {"scheduled_end", "2026-12-02T06:00:00.000"},
                  {"role", "cook"}},
             Json{{"id", "b"},
                  {"staff_id", "s-2"},
                  {"scheduled_date", "2026-11-30"},
                  {"staff", {{"name", "Visiting Chef"}}},
                  {"status", "cancelled"}},
         })
        shifts << ShiftRecord::fromJson(object);
    roster.setRoster(QDate(2026, 11, 29), {RestaurantStaffModel(fields)}, shifts, true,
                     QDate(2026, 12, 1));
    QList<QPair<QDate, QString>> added;
    QStringList opened;
    roster.setOnAddShift([&](const QDate &day, const QString &staff) {
        added.append({day, staff});
    });
    roster.setOnOpenShift([&](const ShiftRecord &shift) { opened << shift.id(); });
    roster.resize(1300, 400);
    roster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&roster));
    WeeklyRosterGrid *grid = roster.grid();
    ASSERT_EQ(roster.model().rows().size(), 2);
    EXPECT_EQ(roster.model().rows().at(0).name, u"Mariyam Shifa"_s);
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->blockRect(0, 2, 0).center());
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->addRect(1, 6).center());
    EXPECT_EQ(opened, QStringList{u"a"_s});
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.first().first, QDate(2026, 12, 5));
    EXPECT_EQ(added.first().second, u"s-2"_s);
    // From the keyboard, on from the clicked cell: one step back is the Friday's "+ Add shift".
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Left);
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added.last().first, QDate(2026, 12, 4));
    saveSnapshot(&roster, u"weekly_roster_month_end"_s);

    roster.setRoster(QDate(2026, 11, 29), {RestaurantStaffModel(fields)}, {}, false,
                     QDate(2026, 12, 10));
    EXPECT_TRUE(grid->addRect(0, 0).isNull());
    EXPECT_EQ(roster.model().todayColumn(), -1);
    EXPECT_GE(grid->width(),
              WeeklyRosterGrid::nameColumnWidth + 7 * WeeklyRosterGrid::dayColumnMinimum);
    saveSnapshot(&roster, u"weekly_roster_not_scheduled"_s);
}

} // namespace kelvra::test
