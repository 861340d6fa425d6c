// The scanner settings screen offscreen over an in-memory device cache and a fake clock:
// immediate changes, Save of prefix and suffix, and the key-capture test area.

#include "data/local/cache_keys.h"
#include "data/local/database/database_provider.h"
#include "features/navigation/state/app_router.h"
#include "features/settings/state/scanner_config_provider.h"
#include "features/settings/ui/scanner_settings_screen.h"
#include "features/settings/ui/settings_screens.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

class ScannerSettingsScreenTest : public ::testing::Test {
protected:
    ScannerSettingsScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        auto s = store;
        container.overrideProvider(keyValueStoreProvider,
                                   [s](Ref &) -> std::shared_ptr<KeyValueStore> { return s; });
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
    }
    ~ScannerSettingsScreenTest() override
    {
        view.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    ScannerSettingsScreen *show()
    {
        test::await(container.notifier(scannerConfigProvider)->ready());
        router = makeAppRouter({}, {}, QStringLiteral("/backoffice/settings/scanner"));
        ScreenRegistry registry;
        addSettingsScreens(registry, container);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(720, 1400);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return qobject_cast<ScannerSettingsScreen *>(view->currentPage());
    }
    void saveStored(const char *json)
    {
        test::await(store->set(cache_keys::scannerConfig, QString::fromUtf8(json), std::nullopt));
    }
    ScannerConfig stored()
    {
        const std::optional<QString> text = test::await(store->get(cache_keys::scannerConfig));
        return text ? ScannerConfig::fromJson(json::parse(*text)) : ScannerConfig();
    }
    // Keys into the capture area, `gap` apart, then Enter.
    void scan(ScannerSettingsScreen *screen, const QString &text, std::chrono::milliseconds gap)
    {
        screen->captureArea()->setFocus();
        for (const QChar c : text) {
            clock.advance(gap);
            QTest::keyClick(screen->captureArea(), c.toLatin1());
        }
        clock.advance(gap);
        QTest::keyClick(screen->captureArea(), Qt::Key_Return);
    }
    QString snackText()
    {
        const auto bars = view->window()->findChildren<SnackBar *>();
        return bars.isEmpty() ? QString() : bars.last()->text();
    }

    FakeClock clock;
    std::shared_ptr<InMemoryKeyValueStore> store = std::make_shared<InMemoryKeyValueStore>();
    ProviderContainer container;
    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;

private:
    QString m_sheet;
};

} // namespace

TEST_F(ScannerSettingsScreenTest, TheCaptureAreaReadsAScanAsSaved)
{
    saveStored(R"({"scannerPrefix":"]C1","keystrokeDelayMs":50})");
    ScannerSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->prefixField()->text(), QStringLiteral("]C1"));

    // 150 ms apart is within three times the delay; the saved prefix is stripped.
    scan(screen, QStringLiteral("]C1123"), 150ms);
    EXPECT_EQ(screen->scannedCode(), QStringLiteral("123"));
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("scannedBarcode"))->text(),
              QStringLiteral("123"));
    saveSnapshot(view.get(), QStringLiteral("scanner_settings"));

    // Shorter than the minimum: nothing shown, the last code stays.
    scan(screen, QStringLiteral("9"), 10ms);
    EXPECT_EQ(screen->scannedCode(), QStringLiteral("123"));
    // A 151 ms gap starts a new capture: "745" would show, "45" is too short.
    screen->captureArea()->setFocus();
    QTest::keyClick(screen->captureArea(), '7');
    clock.advance(151ms);
    QTest::keyClick(screen->captureArea(), '4');
    QTest::keyClick(screen->captureArea(), '5');
    QTest::keyClick(screen->captureArea(), Qt::Key_Return);
    EXPECT_EQ(screen->scannedCode(), QStringLiteral("123"));

    // A prefix typed but not saved does not change the test.
    screen->prefixField()->setText(QString());
    QTest::keyClicks(screen->prefixField(), QStringLiteral("#"));
    scan(screen, QStringLiteral("]C1777"), 10ms);
    EXPECT_EQ(screen->scannedCode(), QStringLiteral("777"));
}

TEST_F(ScannerSettingsScreenTest, ChangesAreSavedAtOnceAndSaveStoresTheFieldsAsTyped)
{
    ScannerSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    screen->modeButton(2)->click(); // USB/Keyboard
    drainEvents();
    EXPECT_EQ(stored().scannerMode(), ScannerConfigurationMode::usb);
    // Neither the camera nor Bluetooth can be chosen, and neither is listed unless it is the
    // stored mode; nor is a vibration that nothing here can do.
    for (const int unbuilt : {1, 3}) {
        EXPECT_FALSE(screen->modeButton(unbuilt)->isEnabled());
        EXPECT_FALSE(screen->modeButton(unbuilt)->isVisibleTo(screen));
    }
    for (QLabel *label : screen->findChildren<QLabel *>())
        EXPECT_FALSE(label->text() == QStringLiteral("Vibration on Scan") &&
                     label->isVisibleTo(screen));

    QTest::keyClicks(screen->prefixField(), QStringLiteral(" ^"));
    // Another change does not overwrite what was typed.
    screen->lengthSlider()->setValue(5);
    drainEvents();
    EXPECT_EQ(stored().minBarcodeLength(), 5);
    EXPECT_EQ(screen->prefixField()->text(), QStringLiteral(" ^"));
    EXPECT_TRUE(stored().scannerPrefix().isEmpty());

    screen->saveButton()->click();
    EXPECT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("Scanner settings saved"); }));
    EXPECT_EQ(stored().scannerPrefix(), QStringLiteral(" ^"));
    EXPECT_EQ(stored().scannerMode(), ScannerConfigurationMode::usb);
}

// A mode this program cannot scan with, stored elsewhere: its row shows it, until another is
// chosen. (The stored mode's name, its row.)
class ScannerStoredModeTest : public ScannerSettingsScreenTest,
                              public ::testing::WithParamInterface<std::pair<const char *, int>> {};

TEST_P(ScannerStoredModeTest, AStoredModeThatCannotBeChosenShowsSelected)
{
    const auto [name, row] = GetParam();
    saveStored(("{\"scannerMode\":\"" + std::string(name) + "\"}").c_str());
    ScannerSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->modeButton(row)->isChecked());
    EXPECT_TRUE(screen->modeButton(row)->isVisibleTo(screen));
    EXPECT_FALSE(screen->modeButton(row)->isEnabled());
    EXPECT_FALSE(screen->modeButton(0)->isChecked());
    screen->modeButton(2)->click();
    drainEvents();
    EXPECT_FALSE(screen->modeButton(row)->isVisibleTo(screen));
}

INSTANTIATE_TEST_SUITE_P(Unbuilt, ScannerStoredModeTest,
                         ::testing::Values(std::pair{"bluetooth", 3}, std::pair{"camera", 1}));
