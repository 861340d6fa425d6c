// Seating from the host stand over the whole demo bistro on loopback: a booking and a waiting
// party seated from the reservations page, and a party from the waitlist page, leave their tables
// seated on the floor (also after the floor reads the server again); the seat prompt offers the
// free tables first, marks the taken ones (a seated table's combined partner among them) in the
// floor's colours, and the toast names the table.

#include "features/restaurant/guests/ui/reservations_screen.h"

#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/floor/state/floor_plan_screen_model.h"
#include "features/restaurant/guests/state/reservations_provider.h"
#include "features/restaurant/guests/state/waitlist_provider.h"
#include "features/restaurant/guests/ui/table_id_prompt_dialog.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class ReservationsSeatingTest : public SessionHolderFixture {
protected:
    ReservationsSeatingTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, QString::fromLatin1(demo::kBistroId));
        registerDemoRestaurantRoutes(restaurant);
        start(AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel({.id = demo::kBistroId, .name = "Kelvra Demo Bistro"}),
             .selectedStoreBackend = StoreBackend::restaurant}));
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
    }
    ~ReservationsSeatingTest() override
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(top))
                top->close();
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
        window.resize(960, 680);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    void settle()
    {
        drainEvents();
        waitUntil([this] {
            return (!screen || screen->tasks().isIdle()) && restaurant.pendingResponses() == 0 &&
                   !container.read(reservationsProvider).today.isLoading &&
                   !container.read(floorPlanProvider).isLoading;
        });
        drainEvents();
    }
    static TableIdPromptDialog *shownPrompt()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *prompt = qobject_cast<TableIdPromptDialog *>(top);
                prompt && prompt->isVisible())
                return prompt;
        return nullptr;
    }
    // Presses the row's "Seat" and waits for the prompt to show the floor's tables.
    TableIdPromptDialog *seatPrompt(QWidget *row, const char *seatName)
    {
        EXPECT_NE(row, nullptr);
        if (!row)
            return nullptr;
        row->findChild<QPushButton *>(QString::fromLatin1(seatName))->click();
        EXPECT_TRUE(waitUntil([] { return shownPrompt() != nullptr; }));
        TableIdPromptDialog *prompt = shownPrompt();
        EXPECT_TRUE(waitUntil([&] { return prompt && prompt->tile(u"tbl-1"_s); }));
        drainEvents();
        return prompt;
    }
    std::optional<TableStatus> floorStatus(const QString &tableId)
    {
        for (const TableModel &table : container.read(floorPlanProvider).tables)
            if (table.id() == tableId)
                return table.status();
        return std::nullopt;
    }
    // Where the tile stands in its row of the prompt, for its order.
    static int placeOf(TableIdPromptDialog *prompt, const QString &tableId)
    {
        return prompt->tile(tableId)->mapTo(prompt, QPoint(0, 0)).x();
    }

    QWidget window;
    ReservationsScreen *screen = nullptr;

private:
    QString m_sheet;
};

} // namespace

TEST_F(ReservationsSeatingTest, ABookingAndAWaitingPartySeatedHereShowSeatedOnTheFloor)
{
    open();
    // Mariyam Nuha's party of four at T7, which stands joined to T8.
    TableIdPromptDialog *prompt = seatPrompt(screen->reservationRow(u"res-2"_s), "reservationSeat");
    ASSERT_NE(prompt, nullptr);

    // The bar's free tables first (T7 and T8), then the reserved T5, then the dirty T6; every
    // tile in the floor's colour of its state, the taken ones marked and not offered.
    EXPECT_LT(placeOf(prompt, u"tbl-7"_s), placeOf(prompt, u"tbl-8"_s));
    EXPECT_LT(placeOf(prompt, u"tbl-8"_s), placeOf(prompt, u"tbl-5"_s));
    EXPECT_LT(placeOf(prompt, u"tbl-5"_s), placeOf(prompt, u"tbl-6"_s));
    const struct {
        const char *id;
        TableStatus status;
        bool offered;
        const char *mark;
    } tiles[] = {
        {"tbl-1", TableStatus::available, true, nullptr},
        {"tbl-2", TableStatus::occupied, false, "Seated"},
        {"tbl-4", TableStatus::checkPresented, false, "Check presented"},
        {"tbl-5", TableStatus::reserved, true, "Reserved"},
        {"tbl-6", TableStatus::dirty, false, "Dirty"},
        {"tbl-7", TableStatus::available, true, nullptr},
    };
    for (const auto &t : tiles) {
        SCOPED_TRACE(t.id);
        QToolButton *tile = prompt->tile(QString::fromLatin1(t.id));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->isEnabled(), t.offered);
        EXPECT_EQ(tile->property("statusColor").value<QColor>(), floorStatusColor(t.status));
        if (t.mark)
            EXPECT_TRUE(tile->text().contains(QString::fromUtf8(t.mark)))
                << tile->text().toStdString();
    }
    saveSnapshot(prompt, u"seat_prompt_free_first"_s);
    prompt->tile(u"tbl-7"_s)->click();
    prompt->seatButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !shownSnack(&window).isEmpty(); }));
    EXPECT_EQ(shownSnack(&window), u"Seated Mariyam Nuha at T7"_s)
        << "the table's name, not its id";
    ASSERT_TRUE(waitUntil([&] { return floorStatus(u"tbl-7"_s) == TableStatus::occupied; }))
        << "the floor shows the booking seated";
    settle();

    // Ibrahim Rasheed from the queue: T7's partner is taken with it; T1 is free.
    screen->tabs()->setCurrentIndex(1);
    drainEvents();
    prompt = seatPrompt(screen->waitlistRow(u"wl-1"_s), "waitlistSeat");
    ASSERT_NE(prompt, nullptr);
    QToolButton *partner = prompt->tile(u"tbl-8"_s);
    ASSERT_NE(partner, nullptr);
    EXPECT_FALSE(partner->isEnabled()) << "a seated group's combined table is not free";
    EXPECT_TRUE(partner->text().contains(u"T7"_s)) << partner->text().toStdString();
    EXPECT_FALSE(partner->text().contains(u"Available"_s));
    prompt->tile(u"tbl-1"_s)->click();
    prompt->seatButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shownSnack(&window).contains(u"Ibrahim"_s); }));
    EXPECT_EQ(shownSnack(&window), u"Seated Ibrahim Rasheed at T1"_s);
    ASSERT_TRUE(waitUntil([&] { return floorStatus(u"tbl-1"_s) == TableStatus::occupied; }));
    settle();

    // The floor's own refresh reads the server: both stay seated there too.
    await(container.notifier(floorPlanProvider)->refresh());
    EXPECT_EQ(floorStatus(u"tbl-1"_s), TableStatus::occupied);
    EXPECT_EQ(floorStatus(u"tbl-7"_s), TableStatus::occupied);
}

TEST_F(ReservationsSeatingTest, APartySeatedFromTheWaitlistPageShowsSeatedOnTheFloor)
{
    await(container.notifier(floorPlanProvider)->loadFloorPlans());
    ASSERT_EQ(floorStatus(u"tbl-1"_s), TableStatus::available);
    ASSERT_TRUE(await(container.notifier(waitlistProvider)->seat(u"wl-3"_s, u"T1"_s)));
    ASSERT_TRUE(waitUntil([&] { return floorStatus(u"tbl-1"_s) == TableStatus::occupied; }));
    // A table the server holds taken is refused there, not seated twice.
    EXPECT_FALSE(await(container.notifier(waitlistProvider)->seat(u"wl-1"_s, u"T1"_s)));
    settle();
}
