// The simulated scale on a fake clock: nothing before a connection, a settable weight after
// it, repeated every 500 ms, delivered only to listeners present at the time.

#include "services/scale_service.h"

#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"
#include "support/async_test.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class ScaleServiceTest : public ::testing::Test {
protected:
    ScaleServiceTest()
    {
        statusListening = scale.connectionStatusStream(
            [this](const ScaleConnectionStatus &status) { statuses.push_back(status); });
        readingListening = scale.weightStream(
            [this](const ScaleReading &reading) { readings.push_back(reading); });
    }

    void connectScale()
    {
        auto connecting = scale.connect();
        clock.advance(ScaleService::kScaleConnectDelay);
        await(std::move(connecting));
        drainEvents();
    }

    static ScaleReading simulatedKg(double weight)
    {
        return {weight, QStringLiteral("kg"), true, true};
    }

    FakeClock clock;
    ScaleService scale{clock};
    std::vector<ScaleConnectionStatus> statuses;
    std::vector<ScaleReading> readings;
    BroadcastListening statusListening;
    BroadcastListening readingListening;
};

QCoro::Task<> readScaleOnce(ScaleService &scale)
{
    auto reading = scale.readWeight();
    co_await std::move(reading);
}

QString scaleFailureOf(QCoro::Task<> task)
{
    try {
        await(std::move(task));
    } catch (const ScaleException &e) {
        return e.toString();
    }
    return QStringLiteral("no failure");
}

} // namespace

TEST_F(ScaleServiceTest, NothingIsReadOrEmittedBeforeAConnection)
{
    EXPECT_EQ(scaleFailureOf(readScaleOnce(scale)), u"ScaleException: Scale not connected");
    EXPECT_EQ(scaleFailureOf(scale.zero()), u"ScaleException: Scale not connected");
    scale.setSimulatedWeight(1.25);
    clock.advance(std::chrono::seconds(2));
    drainEvents();
    EXPECT_TRUE(readings.empty());
    EXPECT_TRUE(statuses.empty()) << "the initial status went out before anyone listened";
    EXPECT_FALSE(scale.isSimulation());

    connectScale();
    EXPECT_EQ(await(scale.readWeight()), simulatedKg(0)) << "the early weight was ignored";
}

TEST_F(ScaleServiceTest, ASetWeightIsEmittedOnceAtOnceAndRepeatedOnTheTick)
{
    connectScale();
    EXPECT_EQ(statuses,
              (std::vector{ScaleConnectionStatus::connecting, ScaleConnectionStatus::connected}));
    EXPECT_TRUE(scale.isSimulation()) << "the scale says it is simulating";
    EXPECT_TRUE(readings.empty());

    clock.advance(std::chrono::milliseconds(200));
    scale.setSimulatedWeight(1.25);
    drainEvents();
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0], simulatedKg(1.25));
    EXPECT_TRUE(readings[0].stable);
    EXPECT_EQ(readings[0].toString(),
              u"ScaleReading(weight: 1.25 kg, stable: true, simulated: true)");

    EXPECT_EQ(await(scale.readWeight()), simulatedKg(1.25));
    drainEvents();
    EXPECT_EQ(readings.size(), 1u) << "a read emits nothing";

    clock.advance(std::chrono::milliseconds(300));
    drainEvents();
    ASSERT_EQ(readings.size(), 2u) << "the 500 ms tick repeats it";
    EXPECT_EQ(readings[1], simulatedKg(1.25));

    await(scale.zero());
    drainEvents();
    ASSERT_EQ(readings.size(), 3u);
    EXPECT_EQ(readings[2], simulatedKg(0));
    EXPECT_EQ(await(scale.readWeight()).weight, 0);

    // Connected already: nothing changes and no status goes out.
    await(scale.connect());
    drainEvents();
    EXPECT_EQ(statuses.size(), 2u);
}

TEST_F(ScaleServiceTest, LateListenersGetOnlyLaterEventsAndOneTimerRuns)
{
    auto first = scale.connect();
    clock.advance(std::chrono::milliseconds(300));
    auto second = scale.connect();
    clock.advance(std::chrono::milliseconds(500));
    await(std::move(first));
    await(std::move(second));
    drainEvents();
    readings.clear();

    scale.setSimulatedWeight(2.5);
    std::vector<ScaleReading> late;
    BroadcastListening lateListening =
        scale.weightStream([&late](const ScaleReading &reading) { late.push_back(reading); });
    drainEvents();
    EXPECT_TRUE(late.empty()) << "added before it listened";

    clock.advance(ScaleService::kScaleReadingInterval);
    drainEvents();
    EXPECT_EQ(late, std::vector{simulatedKg(2.5)});
    EXPECT_EQ(readings.size(), 2u) << "one timer, not two";
}

TEST_F(ScaleServiceTest, TheConfigurationSetBeforeConnectingGivesTheUnitAndTheTicks)
{
    ScaleConfig pounds;
    pounds.defaultUnit = QStringLiteral("lb");
    pounds.autoRead = false;
    scale.setConfig(pounds);
    connectScale();
    scale.setSimulatedWeight(3);
    clock.advance(std::chrono::seconds(2));
    drainEvents();
    ASSERT_EQ(readings.size(), 1u) << "no ticks without automatic reading";
    EXPECT_EQ(readings[0].unit, u"lb");
    EXPECT_EQ(await(ScaleService::getAvailablePorts()),
              (QStringList{"COM1", "COM2", "COM3", "/dev/ttyUSB0", "/dev/ttyACM0"}));
}

TEST(ScaleConnectionStatusProvider, LoadsUntilTheFirstChangeThenFollowsTheService)
{
    FakeClock clock;
    ProviderContainer container;
    container.overrideProvider(clockProvider, [&clock](Ref &) -> Clock * { return &clock; });
    Subscription watching = container.listen(scaleConnectionStatusProvider,
                                             [](const AsyncValue<ScaleConnectionStatus> *,
                                                const AsyncValue<ScaleConnectionStatus> &) {});
    drainEvents();
    EXPECT_FALSE(container.read(scaleConnectionStatusProvider).hasValue());

    auto scale = container.read(scaleServiceProvider);
    EXPECT_EQ(scale, container.read(scaleServiceProvider));
    auto connecting = scale->connect();
    clock.advance(ScaleService::kScaleConnectDelay);
    await(std::move(connecting));
    drainEvents();
    const auto status = container.read(scaleConnectionStatusProvider);
    ASSERT_TRUE(status.hasValue());
    EXPECT_EQ(status.value(), ScaleConnectionStatus::connected);
}
