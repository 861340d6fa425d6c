// The checkout's bank-transfer wait as the cashier sees it, offscreen on a fake clock against a
// loopback backend: the waiting view and its slow hint, the close candidates listed closest
// first, the Bistro's exact alert from the demo backend, and the choice each button closes with.

#include "data/api/endpoints/transfer_monitor_api.h"
#include "data/repositories/transfer_monitor_repository.h"
#include "features/transfers/ui/transfer_await_dialog.h"
#include "foundation/constants/storage_keys.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/widget_snapshot.h"
#include "ui_common/buttons.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class TransferAwaitDialogTest : public BackendSessionFixture {
protected:
    std::unique_ptr<TransferAwaitDialog> open(Money due, bool restaurant = false)
    {
        auto api =
            std::make_shared<TransferMonitorApi>(restaurant ? restaurantClient() : retailClient());
        auto dialog =
            std::make_unique<TransferAwaitDialog>(std::make_unique<TransferAwaitController>(
                std::make_shared<TransferMonitorRepository>(api), clock, std::move(due),
                restaurant));
        dialog->show();
        settle(*dialog);
        return dialog;
    }

    void settle(TransferAwaitDialog &dialog)
    {
        waitUntil([&] {
            return dialog.controller().state().phase != TransferAwaitPhase::checking &&
                   !dialog.controller().isChecking();
        });
        drainEvents();
    }

    Json transfer(const char *id, double amount, const char *sender)
    {
        return Json{{"id", id},
                    {"status", "pending"},
                    {"amount", amount},
                    {"currency", "MVR"},
                    {"sender_name", sender},
                    {"bank", "BML"},
                    {"received_at", clock.now().toUTC().toString(Qt::ISODate).toStdString()}};
    }

    void retailSettings()
    {
        retail.onJson(
            "GET", u"/api/v1/transfer-monitor/settings"_s,
            Json{{"data",
                  {{"settings",
                    {{"enabled", true}, {"amount_tolerance", 2}, {"pos_dialog", true}}}}}});
    }
    void pending(Json list)
    {
        retail.onJson("GET", u"/api/v1/transfer-monitor/transfers"_s, Json{{"data", list}});
    }
};

} // namespace

TEST_F(TransferAwaitDialogTest, TheWaitTurnsSlowThenListsTheCloseTransfersClosestFirst)
{
    retailSettings();
    pending(Json::array());
    const auto dialog = open(Money::fromCents(10000, u"MVR"_s));
    EXPECT_EQ(dialog->titleLabel()->text(), u"Waiting for bank transfer…"_s);
    EXPECT_TRUE(dialog->bodyTexts().contains(u"MVR 100.00"_s));
    ASSERT_NE(dialog->manualButton(), nullptr);
    EXPECT_EQ(dialog->manualButton()->property("kind").toString(),
              buttonKindName(ButtonKind::text));
    EXPECT_FALSE(saveSnapshot(dialog.get(), u"transfer_await_waiting"_s).isEmpty());

    clock.advance(std::chrono::seconds(75));
    settle(*dialog);
    EXPECT_TRUE(dialog->bodyTexts().contains(
        u"Haven't seen the transfer yet. Ask the customer to show the transfer screen, or confirm "
        u"manually below."_s));
    ASSERT_NE(dialog->manualButton(), nullptr);
    EXPECT_EQ(dialog->manualButton()->property("kind").toString(),
              buttonKindName(ButtonKind::filled));
    EXPECT_FALSE(saveSnapshot(dialog.get(), u"transfer_await_slow"_s).isEmpty());

    pending(Json::array(
        {transfer("t-far", 101.50, "Mohamed Ali"), transfer("t-near", 99.00, "Aishath Shifa")}));
    clock.advance(std::chrono::milliseconds(2500));
    waitUntil([&] { return dialog->controller().state().phase == TransferAwaitPhase::matched; });
    drainEvents();
    EXPECT_EQ(dialog->titleLabel()->text(), u"Transfer found"_s);
    EXPECT_TRUE(dialog->bodyTexts().contains(
        u"2 close-amount transfers for MVR 100.00 arrived. Pick the one from this customer:"_s));
    ASSERT_EQ(dialog->candidateRows().size(), 2);
    EXPECT_TRUE(dialog->candidateRows()[0]->text().startsWith(u"Aishath Shifa\nMVR 99.00"_s));
    EXPECT_EQ(dialog->acceptButton(), nullptr);
    EXPECT_EQ(dialog->manualButton(), nullptr);
    EXPECT_FALSE(saveSnapshot(dialog.get(), u"transfer_await_list"_s).isEmpty());

    dialog->candidateRows()[1]->click();
    ASSERT_TRUE(dialog->choice());
    EXPECT_EQ(dialog->choice()->kind, TransferAwaitChoice::Kind::matched);
    EXPECT_EQ(dialog->choice()->transfer->id, u"t-far"_s);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(TransferAwaitDialogTest, EachButtonClosesWithItsOwnChoice)
{
    retailSettings();
    pending(Json::array());
    {
        const auto dialog = open(Money::fromCents(10000, u"MVR"_s));
        dialog->manualButton()->click();
        ASSERT_TRUE(dialog->choice());
        EXPECT_EQ(dialog->choice()->kind, TransferAwaitChoice::Kind::manual);
    }
    {
        const auto dialog = open(Money::fromCents(10000, u"MVR"_s));
        dialog->dismissButton()->click();
        EXPECT_FALSE(dialog->choice());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        // Closed: no more checks.
        const int sent = dialog->controller().checksSent();
        clock.advance(std::chrono::seconds(10));
        drainEvents();
        EXPECT_EQ(dialog->controller().checksSent(), sent);
    }
    retail.onJson("GET", u"/api/v1/transfer-monitor/settings"_s, {{"message", "down"}}, 500);
    {
        const auto dialog = open(Money::fromCents(10000, u"MVR"_s));
        EXPECT_EQ(dialog->titleLabel()->text(), u"Unable to check transfers"_s);
        EXPECT_EQ(dialog->dismissButton()->text(), u"Cancel"_s);
        ASSERT_NE(dialog->manualButton(), nullptr);
        EXPECT_FALSE(dialog->choice()) << "unreadable settings never pass as confirmed";
        EXPECT_FALSE(saveSnapshot(dialog.get(), u"transfer_await_unreadable"_s).isEmpty());
        dialog->manualButton()->click();
        EXPECT_EQ(dialog->choice()->kind, TransferAwaitChoice::Kind::manual);
    }
}

TEST_F(TransferAwaitDialogTest, TheBistrosExactAlertArrivesOnTheSecondCheck)
{
    registerDemoRestaurantRoutes(restaurant);
    registerDemoTransferMonitorRoutes(retail, restaurant);
    store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
    store->set(u"selected_restaurant_id"_s, QString::fromLatin1(demo::kBistroId));

    const auto dialog = open(Money::fromCents(45000, u"MVR"_s), true);
    EXPECT_EQ(dialog->controller().state().phase, TransferAwaitPhase::waiting);
    EXPECT_TRUE(dialog->bodyTexts().contains(u"Checking recent bank alerts for this amount. You "
                                             u"will need to confirm the matching alert."_s));
    clock.advance(std::chrono::milliseconds(2500));
    waitUntil([&] { return dialog->controller().state().phase == TransferAwaitPhase::matched; });
    drainEvents();
    EXPECT_EQ(dialog->titleLabel()->text(), u"Transfer received"_s);
    ASSERT_NE(dialog->acceptButton(), nullptr);
    EXPECT_EQ(dialog->acceptButton()->text(), u"Use this alert"_s);
    EXPECT_TRUE(dialog->bodyTexts().contains(
        u"Confirm the sender with the customer. A bank alert is not proof of payment."_s));
    EXPECT_FALSE(saveSnapshot(dialog.get(), u"transfer_await_bistro"_s).isEmpty());
    dialog->acceptButton()->click();
    ASSERT_TRUE(dialog->choice());
    EXPECT_EQ(dialog->choice()->kind, TransferAwaitChoice::Kind::matched);
    EXPECT_FALSE(dialog->choice()->transfer->id.isEmpty());
    EXPECT_EQ(restaurant.lastRequest().header("X-Restaurant-Id"), demo::kBistroId);
}
