// The offline sales panel's actions over recorded calls: what each one calls and in which
// order, the message it leaves, a failure's sentence as an error (and "Work offline" leaving
// the forced offline switch off), one action at a time, and nothing changing once the panel
// closed or went while an action waited.

#include "features/restaurant/offline/state/restaurant_offline_panel_controller.h"

#include "foundation/errors/exceptions.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"
#include "support/async_test.h"
#include "support/release_gate.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class RestaurantOfflinePanelControllerTest : public ::testing::Test {
protected:
    // Every call is recorded; the one named in `failures` throws its failure, the one named
    // `held` waits for the gate.
    RestaurantOfflinePanelCalls recordingCalls()
    {
        const auto call = [this](QString name) -> QCoro::Task<> {
            calls << name;
            if (name == held)
                co_await gate.wait();
            if (const auto failure = failures.find(name); failure != failures.end())
                std::rethrow_exception(failure->second);
        };
        RestaurantOfflinePanelCalls c;
        c.refreshReadiness = [call] { return call(u"refresh"_s); };
        c.requireReady = [call] { return call(u"requireReady"_s); };
        c.syncPending = [call] { return call(u"sync"_s); };
        c.retry = [call](QString orderId) { return call(u"retry "_s + orderId); };
        c.checkConnectivity = [call] { return call(u"check"_s); };
        return c;
    }
    std::unique_ptr<RestaurantOfflinePanelController> make()
    {
        auto controller = std::make_unique<RestaurantOfflinePanelController>(
            recordingCalls(), [this](bool forced) {
                calls << (forced ? u"forced on"_s : u"forced off"_s);
                this->forced = forced;
            });
        controller->setOnChanged([this, c = controller.get()] { seen.append(c->state()); });
        return controller;
    }

    QStringList calls;
    std::map<QString, std::exception_ptr> failures;
    QString held;
    ReleaseGate gate;
    std::optional<bool> forced;
    QList<RestaurantOfflinePanelState> seen;
};

using PanelAction = std::function<QCoro::Task<>(RestaurantOfflinePanelController &)>;

} // namespace

TEST_F(RestaurantOfflinePanelControllerTest, EachActionCallsInOrderAndLeavesItsMessage)
{
    struct Case {
        const char *name;
        PanelAction action;
        QStringList calls;
        std::optional<QString> message;
    } cases[] = {
        {"refresh", [](auto &c) { return c.refreshOfflineData(); }, {"refresh"}, std::nullopt},
        {"sync",
         [](auto &c) { return c.synchronizeNow(); },
         {"sync"},
         u"Synchronization finished."_s},
        {"work offline",
         [](auto &c) { return c.workOffline(); },
         {"requireReady", "forced on"},
         u"Working offline. Local network printers remain available."_s},
        {"reconnect",
         [](auto &c) { return c.reconnect(); },
         {"forced off", "check", "refresh", "sync"},
         u"Reconnected. Review remaining sales before closing the drawer."_s},
        {"retry",
         [](auto &c) { return c.retrySale(u"local-7"_s); },
         {"retry local-7"},
         std::nullopt},
    };
    for (const Case &c : cases) {
        calls.clear();
        seen.clear();
        auto controller = make();
        await(c.action(*controller));
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_EQ(controller->state(), (RestaurantOfflinePanelState{false, c.message, false}))
            << c.name;
        ASSERT_FALSE(seen.isEmpty()) << c.name;
        EXPECT_TRUE(seen.front().busy) << c.name << ": busy while it runs";
    }
}

TEST_F(RestaurantOfflinePanelControllerTest, AFailureShowsItsSentenceAsAnErrorAndNextActionClearsIt)
{
    failures[u"requireReady"_s] = std::make_exception_ptr(RestaurantOfflineStateError(
        u"Open the assigned cash drawer session to enable offline cash."_s));
    auto controller = make();
    await(controller->workOffline());
    EXPECT_EQ(
        controller->state(),
        (RestaurantOfflinePanelState{
            false, u"Open the assigned cash drawer session to enable offline cash."_s, true}));
    EXPECT_EQ(forced, std::nullopt) << "the forced offline mode stays off";
    EXPECT_EQ(calls, QStringList{"requireReady"});

    // Any other failure gives its own text; a state error wrapped by nothing else keeps its.
    failures[u"sync"_s] = std::make_exception_ptr(NetworkException(u"Cannot reach the server."_s));
    await(controller->synchronizeNow());
    EXPECT_EQ(controller->state().message, u"Cannot reach the server."_s);
    EXPECT_TRUE(controller->state().messageIsError);

    failures.clear();
    held = u"refresh"_s;
    auto running = controller->refreshOfflineData();
    EXPECT_EQ(controller->state(), (RestaurantOfflinePanelState{true, std::nullopt, false}))
        << "an action starts with no message";
    gate.release();
    await(std::move(running));
    EXPECT_EQ(controller->state(), RestaurantOfflinePanelState{});

    // A reconnect whose upload fails has already switched the forced mode off.
    failures[u"sync"_s] = std::make_exception_ptr(std::runtime_error("upload broke"));
    calls.clear();
    await(controller->reconnect());
    EXPECT_EQ(calls, (QStringList{"forced off", "check", "refresh", "sync"}));
    EXPECT_EQ(forced, false);
    EXPECT_EQ(controller->state().message, u"upload broke"_s);
}

TEST_F(RestaurantOfflinePanelControllerTest, OneActionAtATime)
{
    held = u"sync"_s;
    auto controller = make();
    auto first = controller->synchronizeNow();
    ASSERT_TRUE(gate.isWaiting());
    await(controller->refreshOfflineData());
    await(controller->retrySale(u"x"_s));
    EXPECT_EQ(calls, QStringList{"sync"}) << "nothing else starts while busy";
    gate.release();
    await(std::move(first));
    EXPECT_EQ(controller->state().message, u"Synchronization finished."_s);
}

TEST_F(RestaurantOfflinePanelControllerTest, AClosedOrDestroyedPanelChangesNothingAfterTheWait)
{
    held = u"requireReady"_s;
    auto controller = make();
    auto running = controller->workOffline();
    ASSERT_TRUE(controller->state().busy);
    controller->close();
    const int changes = int(seen.size());
    gate.release();
    await(std::move(running));
    EXPECT_EQ(int(seen.size()), changes) << "no change after the wait";
    EXPECT_TRUE(controller->state().busy);
    EXPECT_EQ(forced, true) << "asked for and allowed: the switch holds";
    await(controller->synchronizeNow());
    EXPECT_EQ(calls, (QStringList{"requireReady", "forced on"})) << "a closed panel starts nothing";

    ReleaseGate second;
    RestaurantOfflinePanelCalls c;
    bool synced = false;
    c.syncPending = [&second, &synced]() -> QCoro::Task<> {
        co_await second.wait();
        synced = true;
    };
    auto gone = std::make_unique<RestaurantOfflinePanelController>(c, [](bool) {});
    auto waiting = gone->synchronizeNow();
    gone.reset();
    second.release();
    await(std::move(waiting));
    EXPECT_TRUE(synced) << "the action itself goes on to its end";
}
