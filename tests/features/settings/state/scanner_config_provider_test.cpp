#include "data/local/cache_keys.h"
#include "data/local/database/database_provider.h"
#include "data/models/record_format_exception.h"
#include "features/settings/state/scanner_config_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/log.h"
#include "support/async_test.h"
#include "support/log_capture.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;

namespace {

// Reads answer from the event loop, like the database; writes can be made to fail.
class ScannerConfigTestStore final : public KeyValueStore {
public:
    QHash<QString, QString> values;
    bool failWrites = false;

    QCoro::Task<std::optional<QString>> get(QString key) override
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        const auto it = values.constFind(key);
        co_return it == values.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    QCoro::Task<> set(QString key, QString value, std::optional<std::chrono::seconds>) override
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (failWrites)
            throw std::runtime_error("disk full");
        values.insert(key, value);
    }
};

struct ScannerConfigFixture {
    std::shared_ptr<ScannerConfigTestStore> store = std::make_shared<ScannerConfigTestStore>();
    ProviderContainer container;

    std::shared_ptr<ScannerConfigNotifier> start()
    {
        auto s = store;
        container.overrideProvider(keyValueStoreProvider,
                                   [s](Ref &) -> std::shared_ptr<KeyValueStore> { return s; });
        auto notifier = container.notifier(scannerConfigProvider);
        test::await(notifier->ready());
        return notifier;
    }
};

} // namespace

TEST(ScannerConfigNotifier, StartsFromTheDefaultsWithoutAStoredEntry)
{
    ScannerConfigFixture f;
    const ScannerConfig config = f.start()->state();
    EXPECT_EQ(config.scannerMode(), ScannerConfigurationMode::automatic);
    EXPECT_TRUE(config.soundEnabled());
    EXPECT_TRUE(config.vibrationEnabled());
    EXPECT_TRUE(config.autoAddToCart());
    EXPECT_EQ(config.keystrokeDelayMs(), 50);
    EXPECT_EQ(config.minBarcodeLength(), 3);
    EXPECT_TRUE(config.scannerPrefix().isEmpty());
    EXPECT_TRUE(config.scannerSuffix().isEmpty());
    EXPECT_EQ(json::dump(config.toJson()),
              QByteArray(R"({"scannerMode":"auto","soundEnabled":true,"vibrationEnabled":true,)"
                         R"("autoAddToCart":true,"keystrokeDelayMs":50,"minBarcodeLength":3,)"
                         R"("scannerPrefix":"","scannerSuffix":""})"));
}

TEST(ScannerConfigNotifier, ReadsTheStoredEntryStrictly)
{
    struct Case {
        const char *stored;
        bool loads;
    };
    const Case cases[] = {
        {R"({"scannerMode":"usb","keystrokeDelayMs":80,"scannerPrefix":"]C1","soundEnabled":null})",
         true},
        {R"({"keystrokeDelayMs":50.0})", false},
        {R"({"keystrokeDelayMs":"50"})", false},
        {R"({"soundEnabled":"true"})", false},
        {R"({"scannerMode":"laser"})", true}, // an unknown mode is automatic
        {R"(not json)", false},
    };
    for (const Case &c : cases) {
        ScannerConfigFixture f;
        f.store->values.insert(cache_keys::scannerConfig, QString::fromUtf8(c.stored));
        test::LogCapture log("kelvra.App");
        const ScannerConfig config = f.start()->state();
        if (c.loads) {
            EXPECT_FALSE(log.all().contains(QStringLiteral("Failed to load"))) << c.stored;
        } else {
            EXPECT_EQ(config, ScannerConfig()) << c.stored;
            EXPECT_TRUE(log.all().startsWith(
                QStringLiteral("Failed to load saved scanner configuration: ")))
                << c.stored << " " << log.all().toStdString();
        }
    }
    ScannerConfigFixture stored;
    stored.store->values.insert(cache_keys::scannerConfig, QString::fromUtf8(cases[0].stored));
    const ScannerConfig config = stored.start()->state();
    EXPECT_EQ(config.scannerMode(), ScannerConfigurationMode::usb);
    EXPECT_EQ(config.keystrokeDelayMs(), 80);
    EXPECT_EQ(config.scannerPrefix(), QStringLiteral("]C1"));
    EXPECT_TRUE(config.soundEnabled());
}

TEST(ScannerConfigNotifier, UpdateTakesEffectAtOnceAndAFailedWriteReachesTheCaller)
{
    ScannerConfigFixture f;
    auto notifier = f.start();
    const ScannerConfig usb =
        notifier->state().copyWith({.scannerMode = ScannerConfigurationMode::usb});
    test::await(notifier->updateConfig(usb));
    EXPECT_EQ(
        ScannerConfig::fromJson(json::parse(f.store->values.value(cache_keys::scannerConfig))),
        usb);

    f.store->failWrites = true;
    const ScannerConfig longer = usb.copyWith({.minBarcodeLength = 6});
    EXPECT_THROW(test::await(notifier->updateConfig(longer)), std::runtime_error);
    EXPECT_EQ(notifier->state(), longer); // kept for this run
}
