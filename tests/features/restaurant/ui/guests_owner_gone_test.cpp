// The guest screens (waitlist, loyalty, customers, deliveries) destroyed while one of their
// dialogs is open, or while the write a dialog started is still in flight, over the demo
// bistro on loopback: Qt takes each dialog down with its screen once, and the flow that
// awaited it stops without touching it. The table and booking prompts answer nothing when
// the widget that asked goes while they are open.

#include "features/restaurant/common/ui/service_board_list.h"
#include "features/restaurant/floor/ui/reservation_booking_dialog.h"
#include "features/restaurant/guests/ui/customers_screen.h"
#include "features/restaurant/guests/ui/delivery_ops_screen.h"
#include "features/restaurant/guests/ui/loyalty_admin_screen.h"
#include "features/restaurant/guests/ui/table_id_prompt_dialog.h"
#include "features/restaurant/guests/ui/waitlist_screen.h"
#include "features/restaurant/ui/screen_gone_fixture.h"
#include "support/demo_routes.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>

#include <functional>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class GuestsOwnerGoneTest : public ScreenGoneFixture {
public:
    GuestsOwnerGoneTest()
    {
        registerDemoRestaurantLoyaltyRoutes(restaurant);
        registerDemoRestaurantCustomerRoutes(restaurant);
        registerDemoRestaurantDeliveryRoutes(restaurant);
        restaurant.onJson(
            "GET", u"/api/v1/waitlist"_s,
            Json{{"data", {{{"id", "wl-1"}, {"guest_name", "Aisha"}, {"party_size", 4}}}}});
        restaurant.onJson("POST", u"/api/v1/waitlist"_s, Json{{"data", {{"id", "wl-3"}}}}, 201);
        restaurant.onJson("GET", u"/api/v1/waitlist/estimate"_s,
                          Json{{"data", {{"estimated_wait_minutes", 25}}}});
        startBistro();
    }
};

struct GuestsGoneCase {
    const char *name;
    // Shows the screen and opens the dialog on it.
    std::function<QDialog *(GuestsOwnerGoneTest &)> open;
    // When set: the write the dialog sends, held back until the screen is gone, and how the
    // dialog is filled and confirmed.
    QByteArray method;
    QString route;
    std::function<void(QDialog *)> send;
};

} // namespace

TEST_F(GuestsOwnerGoneTest, AScreenThatGoesWhileItsDialogIsOpenOrItsWriteRunsIsSafe)
{
    const auto waitlistAdd = [](GuestsOwnerGoneTest &test) -> QDialog * {
        test.show<WaitlistScreen>()->addButton()->click();
        return screenGoneAwaitDialog<WaitlistAddDialog>();
    };
    const auto loyaltyTier = [](GuestsOwnerGoneTest &test) -> QDialog * {
        test.show<LoyaltyAdminScreen>()->newTierButton()->click();
        return screenGoneAwaitDialog<LoyaltyAdminDialog>();
    };
    const auto customerAction = [](const QString &label) {
        return [label](GuestsOwnerGoneTest &test) -> QDialog * {
            auto *customers = test.show<CustomersScreen>();
            customers->chooseRow(2);
            waitUntil([customers, label] { return customers->action(label) != nullptr; });
            drainEvents();
            customers->action(label)->click();
            return screenGoneAwaitDialog<QDialog>();
        };
    };
    const auto deliveryFail = [](GuestsOwnerGoneTest &test) -> QDialog * {
        auto *board = test.show<DeliveryOpsScreen>();
        ServiceBoardModel *model = board->model(DeliveryOpsScreen::deliveriesTab);
        int row = -1;
        for (int at = 0; at < model->rowCount(); ++at)
            if (model->row(at).id == u"dl-4"_s)
                row = at;
        QListView *list = board->list(DeliveryOpsScreen::deliveriesTab);
        list->scrollTo(list->model()->index(row, 0));
        drainEvents();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          board->stepRect(row, u"Failed"_s).center());
        return screenGoneAwaitDialog<DeliveryFailDialog>();
    };
    const GuestsGoneCase cases[] = {
        {"waitlist add open", waitlistAdd, {}, {}, {}},
        {"waitlist add sent", waitlistAdd, "POST", u"/api/v1/waitlist"_s,
         [](QDialog *shown) {
             auto *dialog = static_cast<WaitlistAddDialog *>(shown);
             dialog->nameField()->setText(u"Ana"_s);
             dialog->addButton()->click();
         }},
        {"loyalty tier open", loyaltyTier, {}, {}, {}},
        {"loyalty tier sent", loyaltyTier, "POST", u"/api/v1/loyalty/tiers"_s,
         [](QDialog *shown) {
             auto *dialog = static_cast<LoyaltyAdminDialog *>(shown);
             dialog->field(0)->setText(u"Platinum"_s);
             dialog->field(1)->setText(u"5000"_s);
             dialog->createButton()->click();
         }},
        {"customer edit open", customerAction(u"Edit"_s), {}, {}, {}},
        {"customer points open", customerAction(u"Add Points"_s), {}, {}, {}},
        {"customer points sent", customerAction(u"Add Points"_s), "POST",
         u"/api/v1/customers/rc-3/loyalty/add"_s,
         [](QDialog *shown) {
             auto *dialog = static_cast<CustomerPointsDialog *>(shown);
             dialog->pointsField()->setText(u"15"_s);
             dialog->confirmButton()->click();
         }},
        {"delivery fail open", deliveryFail, {}, {}, {}},
        {"delivery fail sent", deliveryFail, "POST", u"/api/v1/delivery/:id/failed"_s,
         [](QDialog *shown) {
             auto *dialog = static_cast<DeliveryFailDialog *>(shown);
             dialog->reasonField()->setText(u"Gate closed"_s);
             dialog->confirmButton()->click();
         }},
    };
    for (const GuestsGoneCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.send)
            holdBack(c.method, c.route);
        QPointer<QDialog> dialog = c.open(*this);
        ASSERT_FALSE(dialog.isNull());
        if (c.send) {
            const int before = restaurant.count(c.method, c.route);
            c.send(dialog);
            waitUntil([this, &c, before] { return restaurant.count(c.method, c.route) > before; });
            ASSERT_GT(restaurant.count(c.method, c.route), before);
            EXPECT_FALSE(dialog.isNull()) << "held by its flow while the write runs";
        }
        destroyScreen();
        EXPECT_TRUE(dialog.isNull()) << "gone with its screen";
        EXPECT_EQ(screenGoneShownDialog<QDialog>(), nullptr);
        EXPECT_FALSE(saidAnything()) << "nothing said on it";
    }
}

TEST_F(GuestsOwnerGoneTest, APromptWhoseCallerGoesAnswersNothing)
{
    registerDemoRestaurantFloorRoutes(restaurant);
    struct Case {
        const char *name;
        // True when the prompt answered something.
        std::function<QCoro::Task<bool>(QWidget *, ProviderContainer &)> ask;
    };
    const Case cases[] = {
        {"table",
         [](QWidget *caller, ProviderContainer &container) -> QCoro::Task<bool> {
             const std::optional<QString> table = co_await promptForTable(caller, container, 2);
             co_return table.has_value();
         }},
        {"booking",
         [](QWidget *caller, ProviderContainer &container) -> QCoro::Task<bool> {
             const TableModel table(TableModel::Fields{.id = u"tbl-4"_s, .name = u"T4"_s});
             const std::optional<ReservationModel> booked =
                 co_await bookReservation(caller, container, table);
             co_return booked.has_value();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int runningBefore = runningBackgroundTasks();
        auto *caller = new QWidget(&window);
        window.layout()->addWidget(caller);
        QCoro::Task<bool> asking = c.ask(caller, container);
        QPointer<QDialog> dialog = screenGoneAwaitDialog<QDialog>();
        ASSERT_FALSE(dialog.isNull());
        delete caller;
        EXPECT_FALSE(await(std::move(asking)));
        EXPECT_TRUE(dialog.isNull()) << "gone with the widget that asked";
        waitUntil([runningBefore] { return runningBackgroundTasks() <= runningBefore; });
        drainEvents();
    }
}
