// The device's scale settings in the cache: the stored form, a strict load that keeps the
// defaults whole when any value has the wrong kind, and a save during the load.

#include "features/settings/state/scale_config_provider.h"

#include "data/local/cache_keys.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

ScaleConfig scaleConfigLoadedFrom(const char *stored)
{
    auto cache = std::make_shared<InMemoryKeyValueStore>();
    await(cache->set(cache_keys::scaleConfig, QString::fromUtf8(stored), std::nullopt));
    ScaleConfigNotifier holder(cache);
    await(holder.ready());
    return holder.state();
}

} // namespace

TEST(ScaleConfigProviderTest, LoadsTheStoredFormStrictly)
{
    const ScaleConfig hardware{.portName = QStringLiteral("/dev/ttyUSB0"),
                               .baudRate = 19200,
                               .protocol = ScaleProtocol::cas,
                               .defaultUnit = QStringLiteral("lb"),
                               .autoRead = false};
    EXPECT_EQ(json::dump(scaleConfigToJson(hardware)),
              R"({"portName":"/dev/ttyUSB0","baudRate":19200,"protocol":"cas",)"
              R"("defaultUnit":"lb","autoRead":false})");
    const struct {
        const char *stored;
        ScaleConfig expected;
    } cases[] = {
        {R"({"portName":"/dev/ttyUSB0","baudRate":19200,"protocol":"cas","defaultUnit":"lb",)"
         R"("autoRead":false})",
         hardware},
        {R"({"portName":null,"baudRate":null,"protocol":"ohaus","defaultUnit":null,"autoRead":null})",
         ScaleConfig{.portName = std::nullopt, .protocol = ScaleProtocol::ohaus}},
        // Names are matched exactly; an unknown one is generic.
        {R"({"protocol":"OHAUS","portName":"COM1"})",
         ScaleConfig{.portName = QStringLiteral("COM1")}},
        // A baud rate as text fails the whole load: the valid port is not taken either.
        {R"({"portName":"COM3","baudRate":"9600"})", ScaleConfig{}},
        {R"({"portName":"COM3","autoRead":"yes"})", ScaleConfig{}},
        {R"({"portName":"COM3","baudRate":9600.5})", ScaleConfig{}},
        {R"(["COM3"])", ScaleConfig{}},
        {"not json", ScaleConfig{}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(scaleConfigLoadedFrom(c.stored), c.expected);
    }
}

TEST(ScaleConfigProviderTest, ASaveDuringTheLoadIsNotReplacedByIt)
{
    auto cache = std::make_shared<InMemoryKeyValueStore>();
    await(cache->set(cache_keys::scaleConfig, QStringLiteral(R"({"defaultUnit":"oz"})"),
                     std::nullopt));
    ScaleConfigNotifier holder(cache);
    const ScaleConfig grams{.portName = std::nullopt, .defaultUnit = QStringLiteral("g")};
    await(holder.saveConfig(grams));
    await(holder.ready());
    EXPECT_EQ(holder.state(), grams);
    EXPECT_EQ(await(cache->get(cache_keys::scaleConfig)),
              QString::fromUtf8(json::dump(scaleConfigToJson(grams))));
}
