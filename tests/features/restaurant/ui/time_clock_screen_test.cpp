// The time clock offscreen over the real session and the demo bistro's time clock on loopback:
// the PIN pad (four digits at most, the verification and the punch that resends its PIN, the
// offered punches, the 30 s reset on the fake clock), no trace of the PIN anywhere after a
// session of punches, and the attendance review (no access for a server, a flag cleared with
// an empty body, a PIN unlocked without one, the PIN dialog's rules).

#include "features/restaurant/staff/ui/time_clock_screen.h"

#include "data/local/database/database_provider.h"
#include "data/local/database/sqlite_connection.h"
#include "data/local/database/sqlite_statement.h"
#include "data/repositories/restaurant/staff_session_repository.h"
#include "data/repositories/restaurant/staff_session_repository_provider.h"
#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "features/restaurant/staff/state/time_clock_provider.h"
#include "features/restaurant/staff/ui/time_clock_pin_dialog.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/log_capture.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/pin_pad.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

const QString kTimeClockTestPin = QLatin1String(demo::kBistroTimeClockPin);

class TimeClockScreenTest : public SessionHolderFixture {
protected:
    TimeClockScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        clock.setNow(QDateTime(QDate(2026, 12, 15), QTime(8, 55), Qt::LocalTime));
        registerDemoRestaurantRoutes(restaurant);
        registerDemoRestaurantTimeClockRoutes(restaurant, clock.now());
    }
    ~TimeClockScreenTest() override
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(window))
                window->close();
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    void signIn(std::optional<StaffModel> staff = std::nullopt)
    {
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro"}),
                         .staff = std::move(staff),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
    // A PIN sign-in at the bistro, so the restaurant calls carry that member's session.
    void signInByPin(const char *pin)
    {
        const RestaurantStaffModel member =
            await(container.read(restaurantStaffSessionRepositoryProvider)
                      ->switchStaff(u"21"_s, QString::fromLatin1(pin)));
        signIn(StaffModel({.id = member.id(), .name = member.fullName()}));
    }

    TimeClockScreen *open(bool attendance)
    {
        screen = std::make_unique<TimeClockScreen>(container, attendance);
        screen->resize(attendance ? 960 : 520, 900);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        drainEvents();
        return screen.get();
    }
    TimeClockScreen *openPad()
    {
        signIn();
        TimeClockScreen *pad = open(false);
        EXPECT_TRUE(waitUntil([&] { return pad->staffPicker()->isVisible(); }));
        return pad;
    }
    TimeClockScreen *openReview()
    {
        TimeClockScreen *review = open(true);
        EXPECT_TRUE(waitUntil([&] {
            const TimeClockState state = container.read(timeClockProvider);
            return !state.isLoading && (state.hasLoaded || state.error) &&
                   !container.read(schedulingManagerProvider).isLoading();
        }));
        drainEvents();
        return review;
    }
    void pick(const QString &staffId)
    {
        QComboBox *picker = screen->staffPicker();
        const int at = picker->findData(staffId);
        ASSERT_GE(at, 0);
        picker->setCurrentIndex(at);
        Q_EMIT picker->activated(at);
        drainEvents();
    }
    void type(const QString &digits)
    {
        for (const QChar digit : digits)
            QTest::mouseClick(screen->pad()->digitKey(digit.digitValue()), Qt::LeftButton);
    }
    void verify()
    {
        ASSERT_TRUE(screen->verifyButton()->isEnabled());
        QTest::mouseClick(screen->verifyButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !container.read(timeClockProvider).isSaving; }));
        drainEvents();
    }
    QStringList shownActions() const
    {
        QStringList out;
        for (QPushButton *button : screen->actionButtons())
            out << button->text();
        return out;
    }
    void punch(const QString &label)
    {
        for (QPushButton *button : screen->actionButtons()) {
            if (button->text() != label)
                continue;
            ASSERT_TRUE(button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return !container.read(timeClockProvider).isSaving; }));
            drainEvents();
            return;
        }
        ADD_FAILURE() << "no " << label.toStdString() << " button";
    }
    RecordedRequest last(const char *path)
    {
        const QList<RecordedRequest> sent = restaurant.requests(
            "POST", u"/api/v1/restaurants/21/time-clock/"_s + QLatin1String(path));
        EXPECT_FALSE(sent.isEmpty()) << path;
        return sent.isEmpty() ? RecordedRequest() : sent.last();
    }
    // Every text and blob of every table of the database file, as text.
    QStringList storedRows()
    {
        const std::shared_ptr<AppDatabase> database = container.read(databaseProvider);
        return await(database->run([](SqliteConnection &connection) {
            QStringList tables;
            SqliteStatement names =
                connection.prepare(u"SELECT name FROM sqlite_master WHERE type = 'table'"_s);
            while (names.step())
                tables << std::get<QString>(names.value(0));
            QStringList values;
            for (const QString &table : tables) {
                SqliteStatement rows = connection.prepare(u"SELECT * FROM \"%1\""_s.arg(table));
                while (rows.step()) {
                    for (int i = 0; i < rows.columnCount(); ++i) {
                        const SqlValue value = rows.value(i);
                        if (const auto *text = std::get_if<QString>(&value))
                            values << *text;
                        else if (const auto *bytes = std::get_if<QByteArray>(&value))
                            values << QString::fromLatin1(*bytes);
                        else if (const auto *number = std::get_if<std::int64_t>(&value))
                            values << QString::number(*number);
                    }
                }
            }
            return values;
        }));
    }

    std::unique_ptr<TimeClockScreen> screen;
    const QString manager = demo::bistroStaffId(601);
    const QString server = demo::bistroStaffId(602);

private:
    QString m_sheet;
};

} // namespace

TEST_F(TimeClockScreenTest, ThePadVerifiesPunchesWithThatPinAndEmpties)
{
    TimeClockScreen *pad = openPad();
    EXPECT_EQ(pad->title(), u"Time Clock"_s);
    EXPECT_EQ(pad->hintText()->text(),
              u"Select your name, then enter your 4-digit time-clock PIN."_s);
    // Only the active members are offered.
    EXPECT_EQ(pad->staffPicker()->count(), 4);
    EXPECT_EQ(pad->staffPicker()->findData(demo::bistroStaffId(605)), -1);
    EXPECT_EQ(pad->pinDisplay()->text(), u"— — — —"_s);
    EXPECT_FALSE(pad->verifyButton()->isEnabled());

    // Digits without a member never make it ready.
    type(u"1"_s);
    EXPECT_FALSE(pad->verifyButton()->isEnabled());
    pick(manager);
    EXPECT_EQ(pad->typedDigits(), 0);
    type(kTimeClockTestPin.left(3));
    EXPECT_FALSE(pad->verifyButton()->isEnabled());
    type(kTimeClockTestPin.right(1) + u"9"_s);
    EXPECT_EQ(pad->typedDigits(), 4);
    EXPECT_EQ(pad->pinDisplay()->text(), u"• • • •"_s);
    saveSnapshot(pad, u"time_clock_pad"_s);

    verify();
    EXPECT_EQ(last("pin/verify").body, QByteArray(R"({"staff_id":")") + manager.toUtf8() +
                                           R"(","pin":")" + kTimeClockTestPin.toUtf8() + R"("})");
    EXPECT_EQ(pad->statusLine()->text(), u"Status: Off duty"_s);
    EXPECT_EQ(pad->verifiedText()->text(), u"Verified for 30 seconds. Choose an action."_s);
    EXPECT_FALSE(pad->pad()->isVisible());
    EXPECT_EQ(shownActions(), QStringList{u"Clock In"_s});
    EXPECT_TRUE(pad->resetTimerRunning());

    punch(u"Clock In"_s);
    EXPECT_EQ(last("clock-in").body, QByteArray(R"({"pin":")") + kTimeClockTestPin.toUtf8() +
                                         R"(","staff_id":")" + manager.toUtf8() + R"("})");
    EXPECT_EQ(pad->typedDigits(), 0);
    EXPECT_FALSE(pad->selectedStaffId());
    EXPECT_EQ(pad->staffPicker()->currentIndex(), -1);
    EXPECT_FALSE(pad->resetTimerRunning());
    ASSERT_TRUE(pad->successBanner()->isVisible());
    EXPECT_EQ(pad->successBannerText()->text(), u"Clocked in — Fathimath Zahir"_s);
    EXPECT_TRUE(pad->pad()->isVisible());
    saveSnapshot(pad, u"time_clock_clocked_in"_s);

    // Working now: exactly these two, in this order.
    pick(manager);
    type(kTimeClockTestPin);
    verify();
    EXPECT_EQ(shownActions(), (QStringList{u"Clock Out"_s, u"Start Break"_s}));
    EXPECT_EQ(pad->statusLine()->text(), u"Status: Working"_s);
    saveSnapshot(pad, u"time_clock_verified"_s);

    // No punch for 30 s on the clock: back to the empty pad.
    clock.advance(29s);
    drainEvents();
    EXPECT_EQ(pad->typedDigits(), 4);
    clock.advance(1s);
    drainEvents();
    EXPECT_EQ(pad->typedDigits(), 0);
    EXPECT_FALSE(pad->selectedStaffId());
    EXPECT_TRUE(pad->pad()->isVisible());
    EXPECT_TRUE(pad->verifyButton()->isVisible());
    EXPECT_FALSE(container.read(timeClockProvider).lastAction);
}

// Typed on the keyboard while the staff picker has focus, the digits reach the pad; Enter
// verifies once, however often it is pressed, and so does a click on the button after it.
TEST_F(TimeClockScreenTest, TypedDigitsReachThePadAndOneEnterVerifiesOnce)
{
    TimeClockScreen *pad = openPad();
    pick(manager);
    pad->staffPicker()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return pad->staffPicker()->hasFocus(); }));
    const QString picked = pad->staffPicker()->currentData().toString();
    QTest::keyClicks(pad->staffPicker(), kTimeClockTestPin);
    EXPECT_EQ(pad->typedDigits(), 4);
    EXPECT_EQ(pad->staffPicker()->currentData().toString(), picked)
        << "the digits are no search of the names";
    QTest::keyClick(pad->staffPicker(), Qt::Key_Return);
    QTest::keyClick(pad->staffPicker(), Qt::Key_Enter);
    QTest::mouseClick(pad->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !container.read(timeClockProvider).isSaving; }));
    drainEvents();
    EXPECT_EQ(restaurant.requests("POST", u"/api/v1/restaurants/21/time-clock/pin/verify"_s).size(),
              1);
    EXPECT_EQ(pad->statusLine()->text(), u"Status: Off duty"_s);
}

TEST_F(TimeClockScreenTest, AWrongPinEmptiesThePadAndAnotherMemberDropsTheVerification)
{
    TimeClockScreen *pad = openPad();
    pick(server);
    type(u"0000"_s);
    verify();
    EXPECT_EQ(pad->typedDigits(), 0);
    ASSERT_TRUE(pad->errorBanner()->isVisible());
    EXPECT_EQ(pad->errorBannerText()->text(), u"The time-clock PIN is not correct."_s);
    EXPECT_EQ(pad->selectedStaffId(), server);

    type(kTimeClockTestPin);
    verify();
    EXPECT_FALSE(pad->errorBanner()->isVisible());
    ASSERT_EQ(shownActions(), QStringList{u"Clock In"_s});
    pick(manager);
    EXPECT_EQ(pad->typedDigits(), 0);
    EXPECT_FALSE(pad->resetTimerRunning());
    EXPECT_TRUE(pad->pad()->isVisible());
    EXPECT_FALSE(container.read(timeClockProvider).lastAction);
}

TEST_F(TimeClockScreenTest, APinLeavesNoTraceInRowsStorageOrTheLog)
{
    logEnabled = true;
    const LogCapture log("kelvra.HTTP");
    TimeClockScreen *pad = openPad();
    for (const QString &action :
         {u"Clock In"_s, u"Start Break"_s, u"End Break"_s, u"Clock Out"_s}) {
        pick(server);
        type(kTimeClockTestPin);
        verify();
        punch(action);
        EXPECT_TRUE(pad->successBanner()->isVisible()) << action.toStdString();
    }
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/restaurants/21/time-clock/clock-out"_s), 1);
    screen.reset();
    drainEvents();

    // The log was on and saw the PIN requests, redacted.
    ASSERT_TRUE(log.all().contains(u"/time-clock/pin/verify"_s));
    EXPECT_TRUE(log.all().contains(u"[REDACTED]"_s));
    EXPECT_FALSE(log.all().contains(kTimeClockTestPin));
    for (const QString &key : store->keys()) {
        EXPECT_FALSE(key.contains(kTimeClockTestPin)) << key.toStdString();
        EXPECT_FALSE(store->value(key).value_or(QString()).contains(kTimeClockTestPin))
            << key.toStdString();
    }
    for (const QString &row : storedRows())
        EXPECT_FALSE(row.contains(kTimeClockTestPin)) << row.left(80).toStdString();
}

TEST_F(TimeClockScreenTest, AServerSeesNoAttendance)
{
    signInByPin(demo::kRestaurantServerPin);
    TimeClockScreen *review = openReview();
    EXPECT_EQ(review->title(), u"Attendance"_s);
    ASSERT_TRUE(review->accessText()->isVisible());
    EXPECT_EQ(review->accessText()->text(),
              u"Only owners and managers can review team attendance."_s);
    EXPECT_FALSE(review->review()->isVisible());
    // The first page was asked for all the same; the server refused it.
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/restaurants/21/time-clock/entries"_s), 1);
}

TEST_F(TimeClockScreenTest, AManagerClearsAFlagAndUnlocksAPin)
{
    signInByPin(demo::kRestaurantManagerPin);
    TimeClockScreen *review = openReview();
    ASSERT_TRUE(review->review()->isVisible());
    EXPECT_EQ(review->teamNowButton()->text(), u"Team now: 0 working, 0 on break"_s);
    EXPECT_EQ(review->dateRangeButton()->text(), u"Date range: All dates"_s);
    EXPECT_FALSE(review->clearDatesButton()->isVisible());
    EXPECT_FALSE(review->managePinButton()->isEnabled());
    ASSERT_EQ(review->entryCards().size(), 7);
    EXPECT_EQ(review->pageText()->text(), u"Page 1 of 1"_s);
    EXPECT_FALSE(review->previousPageButton()->isEnabled());
    EXPECT_FALSE(review->nextPageButton()->isEnabled());
    EXPECT_FALSE(review->flaggedBadge()->isVisible());
    saveSnapshot(review, u"attendance_review"_s);

    QTest::mouseClick(review->tabs()->tabBar(), Qt::LeftButton, {},
                      review->tabs()->tabBar()->tabRect(1).center());
    ASSERT_TRUE(waitUntil([&] { return !container.read(timeClockProvider).isLoading; }));
    drainEvents();
    EXPECT_EQ(
        restaurant.requests("GET", u"/api/v1/restaurants/21/time-clock/entries"_s).last().rawQuery,
        "page=1&flagged=1");
    ASSERT_EQ(review->flaggedCards().size(), 1);
    EXPECT_EQ(review->flaggedBadge()->text(), u"1 on page"_s);
    const QStringList card = shownTexts(review->flaggedCards().first());
    EXPECT_TRUE(card.contains(u"12/13 09:00 → 12/13 23:30 · 14.5h · Shift over 12 hours"_s))
        << card.join(u" | "_s).toStdString();

    QTest::mouseClick(TimeClockScreen::clearFlagButton(review->flaggedCards().first()),
                      Qt::LeftButton);
    ConfirmDialog *question = waitForTopLevel<ConfirmDialog>();
    ASSERT_TRUE(question);
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return review->flaggedEmptyText()->isVisible(); }));
    const RecordedRequest cleared = last("entries/tce-2/clear-flag");
    EXPECT_EQ(cleared.body, "{}");

    // The filter names an active member: the PIN dialog unlocks without a body.
    QComboBox *filter = review->staffFilter();
    EXPECT_EQ(filter->itemText(0), u"All staff"_s);
    const int at = filter->findData(server);
    ASSERT_GT(at, 0);
    filter->setCurrentIndex(at);
    Q_EMIT filter->activated(at);
    ASSERT_TRUE(waitUntil([&] { return !container.read(timeClockProvider).isLoading; }));
    EXPECT_TRUE(restaurant.requests("GET", u"/api/v1/restaurants/21/time-clock/entries"_s)
                    .last()
                    .rawQuery.contains("staff_id=" + server.toUtf8()));
    ASSERT_TRUE(review->managePinButton()->isEnabled());
    QTest::mouseClick(review->managePinButton(), Qt::LeftButton);
    TimeClockPinDialog *dialog = waitForTopLevel<TimeClockPinDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), u"Manage time-clock PIN"_s);
    saveOverHost(review, dialog, u"attendance_pin_dialog"_s);
    QTest::mouseClick(dialog->unlockButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shownTopLevel<TimeClockPinDialog>() == nullptr; }));
    const RecordedRequest unlocked = last("pin/reset/" + server.toLatin1());
    EXPECT_TRUE(unlocked.body.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return review->window()->findChild<SnackBar *>() != nullptr; }));
    EXPECT_EQ(review->window()->findChild<SnackBar *>()->text(),
              u"Time-clock PIN unlocked. The existing PIN is unchanged."_s);
}

TEST_F(TimeClockScreenTest, ThePinDialogChecksItsFieldsBeforeSending)
{
    signIn();
    const auto owned =
        std::make_unique<TimeClockPinDialog>(container, u"21"_s, server, u"Ahmed Rizwan"_s);
    TimeClockPinDialog *dialog = owned.get();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));

    // Letters and a fifth digit never get in.
    QTest::keyClicks(dialog->pinField(), u"12a345"_s);
    EXPECT_EQ(dialog->pinField()->text(), u"1234"_s);
    dialog->pinField()->setText(u"123"_s);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->pinError()->text(), u"Enter exactly 4 digits."_s);
    EXPECT_EQ(dialog->confirmationError()->text(), u"PINs must match."_s);
    dialog->pinField()->setText(u"1357"_s);
    dialog->confirmationField()->setText(u"1358"_s);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->pinError()->isVisible());
    EXPECT_EQ(dialog->confirmationError()->text(), u"PINs must match."_s);
    drainEvents();
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/restaurants/21/time-clock/pin/set"_s), 0);

    dialog->confirmationField()->setText(u"1357"_s);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // A second press while the first runs sends nothing.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->resultText().has_value(); }))
        << dialog->errorText()->text().toStdString();
    EXPECT_EQ(*dialog->resultText(), u"Time-clock PIN saved for Ahmed Rizwan."_s);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/restaurants/21/time-clock/pin/set"_s), 1);
    EXPECT_EQ(last("pin/set").body, QByteArray(R"({"staff_id":")") + server.toUtf8() +
                                        R"(","pin":"1357","pin_confirmation":"1357"})");
}

} // namespace kelvra::test
