// The reservations page over the real restaurant client on loopback and the fake clock: the
// Clock's day and the queue asked once each, every row offering the actions its status allows,
// a row without an id offering none, the narrow rows' stacked lines and wrapping actions, and
// seating at a table picked in the seat prompt over the demo bistro's floor, which refreshes both
// lists.

#include "features/restaurant/guests/ui/reservations_screen.h"

#include "features/restaurant/guests/state/reservations_provider.h"
#include "features/restaurant/guests/ui/table_id_prompt_dialog.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/demo_bistro_floor.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/page_state_view.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

Json reservationsScreenBooking(const char *id, const char *name, const char *time,
                               const char *status)
{
    return Json{{"id", id},
                {"store_id", "21"},
                {"guest_name", name},
                {"party_size", 2},
                {"reservation_date", "2026-12-15"},
                {"reservation_time", time},
                {"status", status},
                {"phone", "+960 777 1201"},
                {"table_name", "T4"}};
}

Json reservationsScreenParty(const char *id, const char *name, const char *status, int position)
{
    return Json{{"id", id},
                {"store_id", "21"},
                {"guest_name", name},
                {"party_size", 3},
                {"status", status},
                {"queue_position", position},
                {"quoted_wait_minutes", 15},
                {"joined_at", "2026-12-15T08:00:00Z"}};
}

class ReservationsScreenTest : public SessionHolderFixture {
protected:
    ReservationsScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        floor = registerDemoRestaurantFloorRoutes(restaurant);
        restaurant.onJson(
            "GET", u"/api/v1/reservations"_s,
            Json{{"data",
                  {reservationsScreenBooking("r-done", "Joanna", "11:00:00", "completed"),
                   reservationsScreenBooking("r-ana", "Ana", "19:30:00", "pending"),
                   reservationsScreenBooking("r-leon", "Leon", "18:00:00", "confirmed")}}});
        restaurant.onJson("GET", u"/api/v1/waitlist"_s,
                          Json{{"data",
                                {reservationsScreenParty("w-2", "Reesha", "notified", 2),
                                 reservationsScreenParty("w-1", "Aisha", "waiting", 1)}}});
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
    }
    ~ReservationsScreenTest() override
    {
        if (screen)
            waitUntil([this] { return screen->tasks().isIdle(); });
        delete screen;
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    void open()
    {
        screen = new ReservationsScreen(container, &window);
        window.layout()->addWidget(screen);
        window.resize(960, 640);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    void settle()
    {
        drainEvents();
        waitUntil([this] {
            return screen->tasks().isIdle() && restaurant.pendingResponses() == 0 &&
                   !container.read(reservationsProvider).today.isLoading;
        });
        drainEvents();
    }
    QStringList actionsOf(QWidget *row) const
    {
        QStringList names;
        for (const char *name : {"reservationConfirm", "reservationSeat", "reservationMenu",
                                 "waitlistNotify", "waitlistSeat", "waitlistMenu"}) {
            if (QWidget *control = row->findChild<QWidget *>(QString::fromLatin1(name));
                control && control->isEnabled())
                names << QString::fromLatin1(name);
        }
        return names;
    }

    QWidget window;
    ReservationsScreen *screen = nullptr;
    std::shared_ptr<DemoBistroFloor> floor;

private:
    QString m_sheet;
};

TableIdPromptDialog *shownSeatPrompt()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *prompt = qobject_cast<TableIdPromptDialog *>(top); prompt && prompt->isVisible())
            return prompt;
    }
    return nullptr;
}

} // namespace

TEST_F(ReservationsScreenTest, AsksForTheClocksDayOnceAndOffersWhatEachStatusAllows)
{
    open();
    ASSERT_EQ(restaurant.count("GET", u"/api/v1/reservations"_s), 1);
    EXPECT_EQ(restaurant.requests("GET", u"/api/v1/reservations"_s)[0].queryValue(u"date"_s),
              clock.now().toLocalTime().date().toString(u"yyyy-MM-dd"_s));
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/waitlist"_s), 1);
    EXPECT_EQ(screen->todayBody()->state(), PageState::list);

    struct Case {
        const char *id;
        QStringList actions;
    };
    const Case today[] = {
        {"r-ana", {u"reservationConfirm"_s, u"reservationSeat"_s, u"reservationMenu"_s}},
        {"r-leon", {u"reservationSeat"_s, u"reservationMenu"_s}},
        {"r-done", {u"reservationMenu"_s}},
    };
    for (const Case &c : today) {
        QWidget *row = screen->reservationRow(QString::fromLatin1(c.id));
        ASSERT_TRUE(row) << c.id;
        EXPECT_EQ(actionsOf(row), c.actions) << c.id;
    }
    EXPECT_EQ(
        screen->reservationRow(u"r-ana"_s)->findChild<QLabel *>(u"reservationDetails"_s)->text(),
        QString::fromUtf8("+960 777 1201 \u00b7 Table T4"));
    saveSnapshot(&window, u"reservations_today"_s);

    screen->tabs()->setCurrentIndex(1);
    EXPECT_EQ(actionsOf(screen->waitlistRow(u"w-1"_s)),
              (QStringList{u"waitlistNotify"_s, u"waitlistSeat"_s, u"waitlistMenu"_s}));
    EXPECT_EQ(actionsOf(screen->waitlistRow(u"w-2"_s)),
              (QStringList{u"waitlistSeat"_s, u"waitlistMenu"_s}));
    saveSnapshot(&window, u"reservations_waitlist"_s);
}

TEST_F(ReservationsScreenTest, ARowWithoutAnIdOffersNoAction)
{
    restaurant.onJson(
        "GET", u"/api/v1/reservations"_s,
        Json{{"data", {reservationsScreenBooking("", "Nobody", "19:00:00", "pending")}}});
    restaurant.onJson("GET", u"/api/v1/waitlist"_s,
                      Json{{"data", {reservationsScreenParty("", "Nobody", "waiting", 1)}}});
    open();
    QWidget *booking = screen->reservationRow(QString());
    ASSERT_TRUE(booking);
    EXPECT_TRUE(booking->findChild<QPushButton *>(u"reservationConfirm"_s));
    EXPECT_TRUE(actionsOf(booking).isEmpty());
    QWidget *party = screen->waitlistRow(QString());
    ASSERT_TRUE(party);
    EXPECT_TRUE(actionsOf(party).isEmpty());
}

TEST_F(ReservationsScreenTest, NarrowRowsStackTheirLinesAndWrapTheirActions)
{
    Json ana = reservationsScreenBooking("r-ana", "Ana", "19:30:00", "pending");
    ana["special_requests"] = "Window seat";
    Json bare = reservationsScreenBooking("r-bare", "Bare", "20:00:00", "confirmed");
    bare.erase("phone");
    bare.erase("table_name");
    restaurant.onJson("GET", u"/api/v1/reservations"_s, Json{{"data", {ana, bare}}});
    Json solo = reservationsScreenParty("w-solo", "Solo", "waiting", 1);
    solo["party_size"] = 1;
    solo["quoted_wait_minutes"] = 0;
    solo["phone"] = "+960 700 0001";
    Json trio = reservationsScreenParty("w-trio", "Trio", "notified", 2);
    trio["phone"] = "+960 700 0003";
    restaurant.onJson("GET", u"/api/v1/waitlist"_s, Json{{"data", {solo, trio}}});
    open();
    const auto text = [](QWidget *row, const char *name) {
        auto *label = row->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : u"<none>"_s;
    };
    const auto texts = [](QWidget *row, const char *name) {
        QStringList out;
        for (QLabel *label : row->findChildren<QLabel *>(QString::fromLatin1(name)))
            out << label->text();
        return out;
    };

    // Wide: one details line; a party of one is one guest.
    ASSERT_TRUE(screen->usesWideRows());
    const QString start = text(screen->reservationRow(u"r-ana"_s), "reservationTime");
    EXPECT_FALSE(start.isEmpty());
    EXPECT_EQ(text(screen->reservationRow(u"r-ana"_s), "reservationDetails"),
              QString::fromUtf8("+960 777 1201 \u00b7 Table T4 \u00b7 Window seat"));
    EXPECT_EQ(text(screen->reservationRow(u"r-bare"_s), "reservationDetails"), QString());
    EXPECT_EQ(text(screen->waitlistRow(u"w-solo"_s), "waitlistDetails"),
              QString::fromUtf8("1 guest \u00b7 +960 700 0001"));
    EXPECT_EQ(text(screen->waitlistRow(u"w-trio"_s), "waitlistDetails"),
              QString::fromUtf8("3 guests \u00b7 +960 700 0003 \u00b7 Quoted 15m"));

    // The wide form holds down to its width exactly.
    const int wideFrom = reservationsWideRowWidth(screen);
    window.resize(wideFrom, 640);
    drainEvents();
    EXPECT_TRUE(screen->usesWideRows());
    window.resize(wideFrom - 1, 640);
    drainEvents();
    ASSERT_FALSE(screen->usesWideRows());

    QWidget *anaRow = screen->reservationRow(u"r-ana"_s);
    EXPECT_EQ(text(anaRow, "reservationGuest"), u"Ana"_s);
    EXPECT_EQ(text(anaRow, "reservationTime"), start + QString::fromUtf8(" \u00b7 2 guests"));
    EXPECT_EQ(texts(anaRow, "reservationDetail"),
              (QStringList{u"+960 777 1201"_s, u"Table T4"_s, u"Window seat"_s}));
    EXPECT_EQ(anaRow->findChild<QToolButton *>(u"reservationMenu"_s)->toolTip(),
              u"Reservation actions"_s);
    EXPECT_EQ(actionsOf(anaRow),
              (QStringList{u"reservationConfirm"_s, u"reservationSeat"_s, u"reservationMenu"_s}));
    EXPECT_TRUE(texts(screen->reservationRow(u"r-bare"_s), "reservationDetail").isEmpty());

    QWidget *soloRow = screen->waitlistRow(u"w-solo"_s);
    EXPECT_EQ(text(soloRow, "waitlistGuest"), u"1. Solo"_s);
    EXPECT_EQ(text(soloRow, "waitlistDetails"), QString::fromUtf8("1 guests \u00b7 +960 700 0001"));
    EXPECT_EQ(text(soloRow, "waitlistQuoted"), u"<none>"_s);
    EXPECT_EQ(soloRow->findChild<QToolButton *>(u"waitlistMenu"_s)->toolTip(),
              u"Waitlist actions"_s);
    EXPECT_EQ(text(screen->waitlistRow(u"w-trio"_s), "waitlistQuoted"), u"Quoted 15m"_s);

    // The action controls wrap onto further lines rather than widen the row.
    for (QWidget *row : {anaRow, soloRow}) {
        QWidget *actions = row->findChild<QWidget *>(u"rowActions"_s);
        ASSERT_TRUE(actions && actions->layout());
        EXPECT_TRUE(actions->layout()->hasHeightForWidth());
        EXPECT_GT(actions->layout()->heightForWidth(40), actions->layout()->heightForWidth(600));
    }
    saveSnapshot(&window, u"reservations_today_narrow"_s);
}

TEST_F(ReservationsScreenTest, SeatingPicksATableInThePromptAndRefreshesBothLists)
{
    restaurant.onJson(
        "POST", u"/api/v1/reservations/:id/seat"_s,
        Json{{"data", reservationsScreenBooking("r-ana", "Ana", "19:30:00", "seated")}});
    // The table's id differs from its name ("T1"): the id is sent, the name said.
    floor->tables[0]["id"] = "t1";
    open();
    screen->reservationRow(u"r-ana"_s)->findChild<QPushButton *>(u"reservationSeat"_s)->click();
    ASSERT_TRUE(waitUntil([] { return shownSeatPrompt() != nullptr; }));
    TableIdPromptDialog *prompt = shownSeatPrompt();
    // The floor was not loaded: the prompt asks for it and shows its tables.
    ASSERT_TRUE(waitUntil([&] { return prompt->tile(u"t1"_s) != nullptr; }));
    EXPECT_FALSE(prompt->seatButton()->isEnabled());
    prompt->tile(u"t1"_s)->click();
    drainEvents();
    EXPECT_TRUE(prompt->seatButton()->isEnabled());
    saveSnapshot(prompt, u"seat_prompt"_s);
    prompt->seatButton()->click();

    ASSERT_TRUE(waitUntil([&] { return !shownSnack(&window).isEmpty(); }));
    EXPECT_EQ(shownSnack(&window), u"Seated Ana at T1"_s);
    const QList<RecordedRequest> seats =
        restaurant.requests("POST", u"/api/v1/reservations/r-ana/seat"_s);
    ASSERT_EQ(seats.size(), 1);
    EXPECT_EQ(seats[0].body.toStdString(), R"({"table_id":"t1"})");
    ASSERT_TRUE(waitUntil([&] {
        return restaurant.count("GET", u"/api/v1/reservations"_s) == 2 &&
               restaurant.count("GET", u"/api/v1/waitlist"_s) == 2;
    }));
    settle();
}

TEST_F(ReservationsScreenTest, CancellingThePromptSendsNothing)
{
    open();
    restaurant.clearRequests();
    screen->reservationRow(u"r-leon"_s)->findChild<QPushButton *>(u"reservationSeat"_s)->click();
    ASSERT_TRUE(waitUntil([] { return shownSeatPrompt() != nullptr; }));
    TableIdPromptDialog *prompt = shownSeatPrompt();
    prompt->switchButton()->click();
    EXPECT_TRUE(prompt->isManualEntry());
    prompt->manualField()->setText(u"   "_s);
    EXPECT_FALSE(prompt->seatButton()->isEnabled());
    prompt->cancelButton()->click();
    settle();
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/reservations/r-leon/seat"_s), 0);
    EXPECT_EQ(shownSnack(&window), QString());
}

TEST_F(ReservationsScreenTest, PullingEitherListDownRefreshesBoth)
{
    open();
    auto *pull = screen->waitlistBody()->page(PageState::list)->findChild<PullToRefreshWatcher *>();
    ASSERT_TRUE(pull);
    pull->refreshRequested();
    settle();
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/reservations"_s), 2);
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/waitlist"_s), 2);
}
