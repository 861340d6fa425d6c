// The booking dialog over the real restaurant client on loopback and a fake clock at 18:37:12:
// the first check one hour on, the create and its confirmation, a create without a clear answer
// (a 500 or a 408) locking the dialog after one create, a refusal shown with fresh availability,
// a failed confirmation retried by reading the booking first, a later time the server sends
// zoned, shown and booked as the local time it names, and a new start picked as a day then a
// time.

#include "features/restaurant/floor/ui/reservation_booking_dialog.h"

#include "features/restaurant/floor/state/reservation_booking_form.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/task_scope.h"
#include "session/auth_state.h"
#include "support/answering_day_picker.h"
#include "support/async_test.h"
#include "support/scoped_time_zone.h"
#include "support/session_holder_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/file_picker.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTimeEdit>

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

Json bookingTestReservation(const char *status, Json extra = Json::object())
{
    Json json{{"id", "res-9"},
              {"store_id", "21"},
              {"guest_name", "Guest"},
              {"party_size", 2},
              {"reservation_date", "2026-12-15"},
              {"reservation_time", "19:37:00"},
              {"table_id", "tbl-4"},
              {"status", status}};
    for (const auto &[key, value] : extra.items())
        json[key] = value;
    return json;
}

Json bookingTestOptions(bool available, Json nearby = Json::array())
{
    return Json{{"data",
                 {{"selected_table_available", available},
                  {"available_tables", Json::array()},
                  {"conflicts", Json::array()},
                  {"nearby_times", std::move(nearby)}}}};
}

QDialog *shownTimePicker()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == u"bookingTimePicker"_s && top->isVisible())
            return qobject_cast<QDialog *>(top);
    }
    return nullptr;
}

class ReservationBookingDialogTest : public SessionHolderFixture {
protected:
    ReservationBookingDialogTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        clock.setNow(QDateTime(QDate(2026, 12, 15), QTime(18, 37, 12), Qt::LocalTime));
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        restaurant.onJson("GET", u"/api/v1/reservations/availability"_s, bookingTestOptions(true));
        restaurant.onJson("POST", u"/api/v1/reservations"_s,
                          Json{{"data", bookingTestReservation("pending")}}, 201);
        restaurant.onJson("POST", u"/api/v1/reservations/:id/confirm"_s,
                          Json{{"data", bookingTestReservation("confirmed")}});
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~ReservationBookingDialogTest() override
    {
        if (dialog)
            waitUntil([this] { return dialog->tasks().isIdle(); });
        dialog.reset();
        drainEvents();
        setFilePickerForTests(nullptr);
        qApp->setStyleSheet(m_sheet);
    }
    void open()
    {
        TableModel table(TableModel::Fields{.id = u"tbl-4"_s, .name = u"T4"_s});
        dialog = std::make_unique<ReservationBookingDialog>(container, table);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        settle();
    }
    void settle()
    {
        drainEvents();
        waitUntil(
            [this] { return dialog->tasks().isIdle() && restaurant.pendingResponses() == 0; });
        drainEvents();
    }
    int creates() const { return restaurant.count("POST", u"/api/v1/reservations"_s); }
    int checks() const { return restaurant.count("GET", u"/api/v1/reservations/availability"_s); }

    std::unique_ptr<ReservationBookingDialog> dialog;

private:
    QString m_sheet;
};

} // namespace

TEST_F(ReservationBookingDialogTest, ChecksAnHourOnThenCreatesAndConfirmsUnderOneKey)
{
    open();
    ASSERT_EQ(checks(), 1);
    const RecordedRequest check =
        restaurant.requests("GET", u"/api/v1/reservations/availability"_s)[0];
    EXPECT_EQ(check.queryValue(u"date"_s), u"2026-12-15"_s);
    EXPECT_EQ(check.queryValue(u"time"_s), u"19:37"_s);
    EXPECT_EQ(check.queryValue(u"party_size"_s), u"2"_s);
    EXPECT_EQ(check.queryValue(u"duration_minutes"_s), u"90"_s);
    EXPECT_EQ(check.queryValue(u"table_id"_s), u"tbl-4"_s);
    EXPECT_EQ(dialog->windowTitle(), u"Reserve T4"_s);
    EXPECT_TRUE(dialog->shownTexts().contains(u"Available for this booking"_s));
    ASSERT_TRUE(dialog->saveButton()->isEnabled());
    saveSnapshot(dialog.get(), u"booking_dialog"_s);

    dialog->saveButton()->click();
    settle();
    ASSERT_EQ(creates(), 1);
    const RecordedRequest create = restaurant.requests("POST", u"/api/v1/reservations"_s)[0];
    EXPECT_EQ(create.body.toStdString(),
              R"({"guest_name":"Guest","party_size":2,"reservation_date":"2026-12-15",)"
              R"("reservation_time":"19:37:00","table_id":"tbl-4","duration_minutes":90})");
    EXPECT_FALSE(create.header("idempotency-key").isEmpty());
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/reservations/res-9/confirm"_s), 1);
    ASSERT_TRUE(dialog->result());
    EXPECT_EQ(dialog->result()->status(), ReservationStatus::confirmed);
    // The server named no table: the dialog's own.
    EXPECT_EQ(dialog->result()->tableName(), u"T4"_s);
}

TEST_F(ReservationBookingDialogTest, ACreateWithoutAClearAnswerLocksAfterOneCreate)
{
    for (const int status : {500, 408}) {
        restaurant.clearRequests();
        restaurant.onJson("POST", u"/api/v1/reservations"_s, Json{{"message", "Lost"}}, status);
        open();
        dialog->saveButton()->click();
        settle();
        EXPECT_EQ(creates(), 1) << status;
        EXPECT_TRUE(dialog->form().isOutcomeUncertain()) << status;
        EXPECT_TRUE(dialog->shownTexts().contains(
            u"We could not verify whether the booking was saved. Check Reservations before making "
            u"another booking."_s))
            << status;
        EXPECT_FALSE(dialog->saveButton()->isEnabled());
        EXPECT_FALSE(dialog->checkButton()->isVisible());
        EXPECT_EQ(dialog->leftButton()->text(), u"Cancel"_s);
        EXPECT_TRUE(dialog->leftButton()->isEnabled());
        dialog->saveButton()->click();
        settle();
        EXPECT_EQ(creates(), 1) << status;
    }
}

TEST_F(ReservationBookingDialogTest, ARefusedCreateShowsTheServerAndChecksAgain)
{
    restaurant.onJson("POST", u"/api/v1/reservations"_s,
                      Json{{"message", "The table is already booked for that time."}}, 409);
    open();
    dialog->saveButton()->click();
    settle();
    EXPECT_EQ(checks(), 2);
    EXPECT_FALSE(dialog->form().isOutcomeUncertain());
    EXPECT_TRUE(dialog->shownTexts().contains(u"The table is already booked for that time."_s));
    EXPECT_TRUE(dialog->shownTexts().contains(u"Available for this booking"_s));
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
}

TEST_F(ReservationBookingDialogTest, AFailedConfirmationIsRetriedByReadingTheBookingFirst)
{
    restaurant.onJson("POST", u"/api/v1/reservations/:id/confirm"_s, Json{{"message", "Busy"}},
                      503);
    open();
    dialog->saveButton()->click();
    settle();
    EXPECT_EQ(dialog->leftButton()->text(), u"Close (booking saved)"_s);
    EXPECT_EQ(dialog->saveButton()->text(), u"Retry confirmation"_s);
    ASSERT_FALSE(dialog->shownTexts().isEmpty());
    EXPECT_TRUE(dialog->shownTexts()[0].startsWith(
        u"Booking saved for Guest, but confirmation did not finish."_s));

    restaurant.clearRequests();
    restaurant.onJson("GET", u"/api/v1/reservations/:id"_s,
                      Json{{"data", bookingTestReservation("pending")}});
    restaurant.onJson("POST", u"/api/v1/reservations/:id/confirm"_s,
                      Json{{"data", bookingTestReservation("confirmed", {{"table_name", "T4"}})}});
    dialog->saveButton()->click();
    settle();
    const QList<RecordedRequest> sent = restaurant.requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[1].path, u"/api/v1/reservations/res-9/confirm"_s);
    EXPECT_EQ(creates(), 0);
    ASSERT_TRUE(dialog->result());

    // Already confirmed on the server: no second confirmation.
    restaurant.onJson("POST", u"/api/v1/reservations/:id/confirm"_s, Json{{"message", "Busy"}},
                      503);
    // Over the one-booking route, which would answer for "availability".
    restaurant.onJson("GET", u"/api/v1/reservations/availability"_s, bookingTestOptions(true));
    open();
    dialog->saveButton()->click();
    settle();
    restaurant.clearRequests();
    restaurant.onJson("GET", u"/api/v1/reservations/:id"_s,
                      Json{{"data", bookingTestReservation("confirmed")}});
    dialog->saveButton()->click();
    settle();
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/reservations/res-9/confirm"_s), 0);
    EXPECT_TRUE(dialog->result());
}

TEST_F(ReservationBookingDialogTest, AZonedLaterTimeIsShownAndBookedInLocalTime)
{
    const ScopedTimeZone karachi("Asia/Karachi");
    clock.setNow(QDateTime(QDate(2026, 12, 15), QTime(18, 37, 12), Qt::LocalTime));
    restaurant.onJson("GET", u"/api/v1/reservations/availability"_s,
                      bookingTestOptions(false, Json::array({"2026-12-15T14:07:00Z"})));
    open();
    ASSERT_EQ(dialog->timeChips().size(), 1);
    EXPECT_EQ(dialog->timeChips()[0]->text(), QString::fromUtf8("Tue, 15 Dec \u00b7 19:07"));
    EXPECT_TRUE(dialog->shownTexts().contains(u"Table unavailable for this party or time"_s));
    EXPECT_FALSE(dialog->saveButton()->isEnabled());

    restaurant.onJson("GET", u"/api/v1/reservations/availability"_s, bookingTestOptions(true));
    dialog->timeChips()[0]->click();
    settle();
    EXPECT_EQ(restaurant.requests("GET", u"/api/v1/reservations/availability"_s)
                  .last()
                  .queryValue(u"time"_s),
              u"19:07"_s);
    dialog->saveButton()->click();
    settle();
    ASSERT_EQ(creates(), 1);
    EXPECT_NE(restaurant.requests("POST", u"/api/v1/reservations"_s)[0].body.indexOf(
                  R"("reservation_time":"19:07:00")"),
              -1);
}

TEST_F(ReservationBookingDialogTest, APartySizeOutsideOneToFiftyAsksNothing)
{
    open();
    restaurant.clearRequests();
    for (const QString &typed : {u"0"_s, u"51"_s, u"four"_s, QString()}) {
        dialog->partySizeField()->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(dialog->partySizeField(), Qt::Key_Backspace);
        else
            QTest::keyClicks(dialog->partySizeField(), typed);
        EXPECT_FALSE(dialog->saveButton()->isEnabled()) << typed.toStdString();
        dialog->checkButton()->click();
        settle();
        EXPECT_TRUE(dialog->partySizeMessage()->isVisibleTo(dialog.get()));
    }
    EXPECT_TRUE(restaurant.requests().isEmpty());
    dialog->partySizeField()->setText(u" 4 "_s);
    dialog->checkButton()->click();
    settle();
    EXPECT_EQ(restaurant.lastRequest().queryValue(u"party_size"_s), u"4"_s);
}

TEST_F(ReservationBookingDialogTest, WhileSavingNothingClosesTheDialog)
{
    restaurant.on("POST", u"/api/v1/reservations"_s,
                  FakeResponse::json(201, Json{{"data", bookingTestReservation("pending")}})
                      .withDelay(std::chrono::seconds(1)));
    open();
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    EXPECT_EQ(dialog->saveButton()->text(), QString::fromUtf8("Saving\u2026"));
    EXPECT_FALSE(dialog->leftButton()->isEnabled());
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    dialog->reject();
    EXPECT_FALSE(dialog->close());
    EXPECT_TRUE(dialog->isVisible());
    clock.advance(std::chrono::seconds(1));
    settle();
    EXPECT_TRUE(dialog->result());
}

TEST_F(ReservationBookingDialogTest, ACreateTheClientGaveUpOnLocksAfterOneCreate)
{
    restaurant.on("POST", u"/api/v1/reservations"_s,
                  FakeResponse::json(201, Json{{"data", bookingTestReservation("pending")}})
                      .withDelay(std::chrono::seconds(120)));
    open();
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    clock.advance(std::chrono::seconds(61));
    ASSERT_TRUE(waitUntil([&] { return dialog->form().isOutcomeUncertain(); }));
    drainEvents();
    EXPECT_TRUE(dialog->shownTexts().contains(
        u"We could not verify whether the booking was saved. Check Reservations before making "
        u"another booking."_s));
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    EXPECT_EQ(dialog->leftButton()->text(), u"Cancel"_s);
    EXPECT_TRUE(dialog->leftButton()->isEnabled());
    dialog->saveButton()->click();
    clock.advance(std::chrono::seconds(60));
    settle();
    EXPECT_EQ(creates(), 1);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/reservations/:id/confirm"_s), 0);
    EXPECT_FALSE(dialog->result());
}

TEST_F(ReservationBookingDialogTest, ANewStartIsADayThenATimeAndEitherCancelledChangesNothing)
{
    auto picker = std::make_shared<AnsweringDayPicker>();
    setFilePickerForTests(picker);
    open();
    const QString summary = dialog->summaryLabel()->text();
    restaurant.clearRequests();

    // The day picker cancelled: no time is asked.
    dialog->pickWhenButton()->click();
    settle();
    EXPECT_EQ(picker->asked, 1);
    EXPECT_EQ(picker->offered,
              std::make_tuple(QDate(2026, 12, 15), QDate(2026, 12, 15), QDate(2027, 12, 15)));
    EXPECT_EQ(shownTimePicker(), nullptr);

    // A day, then the time picker cancelled.
    picker->day = QDate(2026, 12, 20);
    dialog->pickWhenButton()->click();
    ASSERT_TRUE(waitUntil([] { return shownTimePicker() != nullptr; }));
    EXPECT_EQ(shownTimePicker()->findChild<QTimeEdit *>()->time(), QTime(19, 37));
    shownTimePicker()->reject();
    settle();
    EXPECT_TRUE(restaurant.requests().isEmpty());
    EXPECT_EQ(dialog->summaryLabel()->text(), summary);

    // A day and a time: checked and booked at the time picked.
    dialog->pickWhenButton()->click();
    ASSERT_TRUE(waitUntil([] { return shownTimePicker() != nullptr; }));
    shownTimePicker()->findChild<QTimeEdit *>()->setTime(QTime(20, 15));
    shownTimePicker()->accept();
    settle();
    ASSERT_EQ(checks(), 1);
    const RecordedRequest check = restaurant.lastRequest();
    EXPECT_EQ(check.queryValue(u"date"_s), u"2026-12-20"_s);
    EXPECT_EQ(check.queryValue(u"time"_s), u"20:15"_s);
    EXPECT_TRUE(
        dialog->summaryLabel()->text().contains(QString::fromUtf8("Sun, 20 Dec \u00b7 20:15")))
        << dialog->summaryLabel()->text().toStdString();
    dialog->saveButton()->click();
    settle();
    ASSERT_EQ(creates(), 1);
    const QByteArray body = restaurant.requests("POST", u"/api/v1/reservations"_s)[0].body;
    EXPECT_NE(body.indexOf(R"("reservation_date":"2026-12-20","reservation_time":"20:15:00")"), -1)
        << body.toStdString();
}
