#include "data/local/database/database_provider.h"
#include "features/restaurant/orders/state/restaurant_barcode_scan_state.h"
#include "features/settings/state/scanner_config_provider.h"
#include "foundation/state/provider_container.h"
#include "support/async_test.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

struct ScanDialogFixture {
    test::FakeClock clock;
    std::shared_ptr<InMemoryKeyValueStore> store = std::make_shared<InMemoryKeyValueStore>();
    ProviderContainer container;
    std::shared_ptr<ScannerConfigNotifier> config;
    std::unique_ptr<RestaurantBarcodeScanState> state;
    QString field;

    explicit ScanDialogFixture(ScannerConfig::Changes changes = {})
    {
        auto s = store;
        container.overrideProvider(keyValueStoreProvider,
                                   [s](Ref &) -> std::shared_ptr<KeyValueStore> { return s; });
        config = container.notifier(scannerConfigProvider);
        test::await(config->ready());
        test::await(config->updateConfig(ScannerConfig().copyWith(changes)));
        state = std::make_unique<RestaurantBarcodeScanState>(config, clock);
    }

    // Characters typed at the field's end, `gap` apart.
    void type(const QString &text, std::chrono::milliseconds gap)
    {
        for (const QChar c : text) {
            clock.advance(gap);
            field.append(c);
            state->textChanged(field);
        }
    }
    void paste(const QString &text)
    {
        field = text;
        state->textChanged(field);
    }
    std::optional<QString> submit(bool manual = false)
    {
        const QString text = field;
        return test::await(
            state->submit(manual, [text]() -> std::optional<QString> { return text; }));
    }
    QString error() const { return state->errorText().value_or(QString()); }
};

const QString kScanDialogNotAScan =
    QStringLiteral("Use the Find item button for manual entry, or enable USB/Auto scanner mode.");

} // namespace

TEST(RestaurantBarcodeScanState, AutoModeTakesScannerSpeedOrMarksAndRefusesTyping)
{
    {
        ScanDialogFixture f;
        f.type(QStringLiteral("12345678"), 20ms);
        EXPECT_EQ(f.submit(), QStringLiteral("12345678"));
        EXPECT_TRUE(f.state->busy());
    }
    {
        ScanDialogFixture f;
        f.type(QStringLiteral("12345678"), 200ms);
        EXPECT_EQ(f.submit(), std::nullopt);
        EXPECT_EQ(f.error(), kScanDialogNotAScan);
        // The same text through "Find item" is taken.
        EXPECT_EQ(f.submit(true), QStringLiteral("12345678"));
        EXPECT_FALSE(f.state->errorText().has_value());
    }
    {
        ScanDialogFixture f;
        f.paste(QStringLiteral("12345678"));
        EXPECT_EQ(f.submit(), std::nullopt);
        EXPECT_EQ(f.error(), kScanDialogNotAScan);
    }
    {
        ScanDialogFixture f({.scannerPrefix = QStringLiteral("]C1")});
        f.paste(QStringLiteral("]C1123"));
        EXPECT_EQ(f.submit(), QStringLiteral("123"));
    }
    {
        // An edit inside the text ends the keystroke evidence.
        ScanDialogFixture f;
        f.type(QStringLiteral("1234"), 10ms);
        f.paste(QStringLiteral("124"));
        f.type(QStringLiteral("5"), 10ms);
        EXPECT_EQ(f.submit(), std::nullopt);
    }
}

TEST(RestaurantBarcodeScanState, ModesDecideWhatEnterTakes)
{
    struct Case {
        ScannerConfigurationMode mode;
        bool enterTaken;
    };
    const Case cases[] = {{ScannerConfigurationMode::usb, true},
                          {ScannerConfigurationMode::camera, false},
                          {ScannerConfigurationMode::bluetooth, false}};
    for (const Case &c : cases) {
        ScanDialogFixture f({.scannerMode = c.mode});
        f.paste(QStringLiteral("ABC-1"));
        EXPECT_EQ(f.submit().has_value(), c.enterTaken) << int(c.mode);
        ScanDialogFixture manual({.scannerMode = c.mode});
        manual.paste(QStringLiteral("ABC-1"));
        EXPECT_EQ(manual.submit(true), QStringLiteral("ABC-1")) << int(c.mode);
    }
}

TEST(RestaurantBarcodeScanState, ShortCodesAndImmediateRepeatsAreRefused)
{
    ScanDialogFixture f({.scannerMode = ScannerConfigurationMode::usb});
    f.paste(QStringLiteral("12"));
    EXPECT_EQ(f.submit(), std::nullopt);
    EXPECT_EQ(f.error(), QStringLiteral("Enter a barcode with at least 3 characters."));

    f.paste(QStringLiteral("123"));
    EXPECT_EQ(f.submit(), QStringLiteral("123"));
    // While closing, a second Enter does nothing.
    EXPECT_EQ(f.submit(), std::nullopt);
    f.state->setBusy(false);
    f.clock.advance(899ms);
    EXPECT_EQ(f.submit(), std::nullopt);
    EXPECT_EQ(f.error(), QStringLiteral("Duplicate scan ignored."));
    f.clock.advance(1ms);
    EXPECT_EQ(f.submit(), QStringLiteral("123"));
}

TEST(RestaurantBarcodeScanState, WaitsForTheSavedSettingsAndStopsWhenTheDialogIsGone)
{
    test::FakeClock clock;
    auto store = std::make_shared<InMemoryKeyValueStore>();
    test::await(store->set(QStringLiteral("scanner_config"),
                           QStringLiteral(R"({"scannerMode":"usb"})"), std::nullopt));
    ProviderContainer container;
    container.overrideProvider(keyValueStoreProvider,
                               [store](Ref &) -> std::shared_ptr<KeyValueStore> { return store; });
    auto config = container.notifier(scannerConfigProvider);
    RestaurantBarcodeScanState state(config, clock);
    // Submitted before the load ends: the saved usb mode still decides.
    EXPECT_EQ(test::await(state.submit(
                  false, [] { return std::optional<QString>(QStringLiteral("555")); })),
              QStringLiteral("555"));

    RestaurantBarcodeScanState closed(config, clock);
    EXPECT_EQ(test::await(closed.submit(true, [] { return std::optional<QString>(); })),
              std::nullopt);
    EXPECT_FALSE(closed.busy());
}
