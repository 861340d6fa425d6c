#include "services/connectivity_service.h"

#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/fake_network_state_source.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

using Kinds = QList<ConnectionKind>;
const Kinds kNone{ConnectionKind::none};
const Kinds kWireless{ConnectionKind::wireless};

// A probe the test answers by hand; calls that overlap share nothing here, so the count
// shows whether the service merged them.
struct ManualProbe {
    int calls = 0;
    std::shared_ptr<SharedResult<bool>> pending;

    ConnectivityService::Probe probe()
    {
        return [this]() -> QCoro::Task<bool> {
            ++calls;
            pending = std::make_shared<SharedResult<bool>>();
            auto result = pending;
            co_return co_await result->wait();
        };
    }
    void answer(bool reachable)
    {
        auto p = std::exchange(pending, nullptr);
        ASSERT_TRUE(p);
        p->setValue(reachable);
        drainEvents();
    }
    void fail()
    {
        auto p = std::exchange(pending, nullptr);
        ASSERT_TRUE(p);
        p->setError(std::make_exception_ptr(std::runtime_error("probe broke")));
        drainEvents();
    }
};

class ConnectivityServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<ConnectivityService> make(Kinds initial)
    {
        source->setCurrent(std::move(initial));
        auto made = std::make_shared<ConnectivityService>(source, probe.probe(), clock);
        drainEvents();
        return made;
    }
    ConnectivityListening record(ConnectivityService &service)
    {
        return service.statusStream([this](ConnectivityStatus s) { heard.push_back(s); });
    }

    FakeClock clock;
    std::shared_ptr<FakeNetworkStateSource> source = std::make_shared<FakeNetworkStateSource>();
    ManualProbe probe;
    std::vector<ConnectivityStatus> heard;
};

} // namespace

TEST_F(ConnectivityServiceTest, AConnectedListGoesOnlineWithoutProbing)
{
    auto service = make(kWireless);
    EXPECT_EQ(service->currentStatus(), ConnectivityStatus::online);
    EXPECT_TRUE(service->isOnline());
    EXPECT_EQ(probe.calls, 0);
}

TEST_F(ConnectivityServiceTest, NoConnectionProbesAndDecidesFromTheAnswer)
{
    for (const Kinds &kinds :
         {Kinds{}, kNone, Kinds{ConnectionKind::wired, ConnectionKind::none}}) {
        for (const bool reachable : {true, false}) {
            probe = ManualProbe();
            auto service = make(kinds);
            EXPECT_EQ(service->currentStatus(), ConnectivityStatus::unknown);
            EXPECT_FALSE(service->isOnline()) << "unknown is not online";
            probe.answer(reachable);
            EXPECT_EQ(probe.calls, 1);
            EXPECT_EQ(service->currentStatus(),
                      reachable ? ConnectivityStatus::online : ConnectivityStatus::offline);
        }
    }
}

TEST_F(ConnectivityServiceTest, ReprobesEvery15SecondsUntilTheSystemReportsAConnection)
{
    auto service = make(kNone);
    auto listening = record(*service);
    probe.answer(false);
    EXPECT_EQ(heard, (std::vector{ConnectivityStatus::offline}));

    clock.advance(14'999ms);
    EXPECT_EQ(probe.calls, 1);
    clock.advance(1ms);
    EXPECT_EQ(probe.calls, 2);
    probe.answer(true);
    EXPECT_EQ(service->currentStatus(), ConnectivityStatus::online);
    clock.advance(15s);
    EXPECT_EQ(probe.calls, 3) << "probing goes on while probes succeed";
    probe.answer(true);

    source->change(kWireless);
    drainEvents();
    clock.advance(60s);
    EXPECT_EQ(probe.calls, 3) << "a connected change event cancels the timer";
    EXPECT_EQ(heard, (std::vector{ConnectivityStatus::offline, ConnectivityStatus::online}));
}

TEST_F(ConnectivityServiceTest, OverlappingChecksShareOneProbe)
{
    auto service = make(kWireless);
    auto first = service->checkConnectivity();
    source->setCurrent(kNone);
    auto second = service->checkConnectivity();
    auto third = service->checkConnectivity();
    drainEvents();
    EXPECT_EQ(probe.calls, 1);
    probe.pending->setValue(false);
    // Each answers the status current when it ends.
    EXPECT_EQ(await(std::move(first)), ConnectivityStatus::offline);
    EXPECT_EQ(await(std::move(second)), ConnectivityStatus::offline);
    EXPECT_EQ(await(std::move(third)), ConnectivityStatus::offline);
    EXPECT_EQ(probe.calls, 1);
}

TEST_F(ConnectivityServiceTest, AFailedProbeKeepsTheStatusAndTheNextEventProbesAgain)
{
    auto service = make(kNone);
    probe.answer(true);
    source->change(kNone);
    drainEvents();
    ASSERT_EQ(probe.calls, 2);
    probe.fail();
    EXPECT_EQ(service->currentStatus(), ConnectivityStatus::online);

    auto check = service->checkConnectivity();
    drainEvents();
    EXPECT_EQ(probe.calls, 3) << "the failed check was forgotten";
    probe.pending->setError(std::make_exception_ptr(std::runtime_error("again")));
    EXPECT_EQ(await(std::move(check)), ConnectivityStatus::online) << "failure swallowed";
}

TEST_F(ConnectivityServiceTest, ForcedOfflineHidesChangesUntilItIsTurnedOff)
{
    auto service = make(kNone);
    probe.answer(false);
    auto listening = record(*service);
    ASSERT_EQ(heard, (std::vector{ConnectivityStatus::offline})) << "first value: current";
    heard.clear();

    service->setForcedOffline(true);
    service->setForcedOffline(true);
    EXPECT_EQ(heard, (std::vector{ConnectivityStatus::offline, ConnectivityStatus::offline}));

    source->change(kWireless);
    drainEvents();
    EXPECT_EQ(heard.size(), 2u) << "offline to online tracked silently";
    EXPECT_FALSE(service->isOnline());
    source->setCurrent(kWireless);
    EXPECT_EQ(await(service->checkConnectivity()), ConnectivityStatus::online)
        << "the check answers the underlying status";

    std::vector<ConnectivityStatus> late;
    auto lateListening =
        service->statusStream([&late](ConnectivityStatus s) { late.push_back(s); });
    EXPECT_EQ(late, (std::vector{ConnectivityStatus::offline}));

    service->setForcedOffline(false);
    EXPECT_EQ(heard.back(), ConnectivityStatus::online);
    EXPECT_TRUE(service->isOnline());
}

TEST_F(ConnectivityServiceTest, AListenerWhileUnknownHearsNothingUntilDecided)
{
    auto service = make(kNone);
    auto listening = record(*service);
    EXPECT_TRUE(heard.empty());
    probe.answer(true);
    EXPECT_EQ(heard, (std::vector{ConnectivityStatus::online}));
    listening.close();
    service->setForcedOffline(true);
    EXPECT_EQ(heard.size(), 1u) << "a closed stream hears nothing more";
}

TEST_F(ConnectivityServiceTest, AfterDisposeNothingChangesOrIsBroadcast)
{
    auto service = make(kNone);
    probe.answer(false);
    auto listening = record(*service);
    heard.clear();
    service->dispose();
    EXPECT_FALSE(source->isSubscribed());
    source->change(kWireless);
    clock.advance(60s);
    drainEvents();
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(service->currentStatus(), ConnectivityStatus::offline);
    service->setForcedOffline(true);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ConnectivityServiceTest, DestroyedDuringAProbeIsHarmless)
{
    auto service = make(kNone);
    ASSERT_TRUE(probe.pending);
    service.reset();
    probe.answer(true);
    clock.advance(60s);
    SUCCEED();
}

// The container entries as repositories and views read them.
class ConnectivityProvidersTest : public ConnectivityServiceTest {
protected:
    ConnectivityProvidersTest()
    {
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        container.overrideProvider(networkStateSourceProvider, [this](Ref &) {
            return std::static_pointer_cast<NetworkStateSource>(source);
        });
        container.overrideProvider(connectivityProbeProvider,
                                   [this](Ref &) { return probe.probe(); });
    }
    ProviderContainer container;
};

TEST_F(ConnectivityProvidersTest, IsOnlineFollowsTheStreamAndTheSwitch)
{
    source->setCurrent(kNone);
    auto sub = container.listen(isOnlineProvider, [](const bool *, const bool &) {});
    drainEvents();
    auto service = container.read(connectivityServiceProvider);
    EXPECT_TRUE(container.read(isOnlineProvider)) << "no value yet counts as online";
    EXPECT_FALSE(service->isOnline());

    probe.answer(false);
    EXPECT_FALSE(container.read(isOnlineProvider));
    EXPECT_TRUE(container.read(isOfflineModeProvider));

    source->change(kWireless);
    drainEvents();
    EXPECT_TRUE(container.read(isOnlineProvider));

    container.notifier(forcedOfflineModeProvider)->set(true);
    EXPECT_FALSE(container.read(isOnlineProvider));
    container.notifier(forcedOfflineModeProvider)->set(false);
    EXPECT_TRUE(container.read(isOnlineProvider));
}
