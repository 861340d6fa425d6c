// The scale settings screen offscreen over a real SQLite file and a fake clock: the stored
// settings on opening, Save and its port rule, and the try-out through the scale service,
// which only ever simulates a scale.

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/navigation/state/app_router.h"
#include "features/settings/state/scale_config_provider.h"
#include "features/settings/ui/scale_settings_screen.h"
#include "features/settings/ui/settings_screens.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "services/scale_service.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

class ScaleSettingsScreenTest : public ::testing::Test {
protected:
    ScaleSettingsScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        const QString path = dir.filePath(QStringLiteral("kelvra_pos.sqlite"));
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        container.overrideProvider(databaseProvider, [this, path](Ref &ref) {
            auto database = std::make_shared<AppDatabase>(path);
            database->setClock(clock);
            ref.onDispose([database] { database->close(); });
            return database;
        });
    }
    ~ScaleSettingsScreenTest() override
    {
        view.reset();
        drainEvents();
        applyTheme(*qApp, AppTheme::light());
        qApp->setStyleSheet(m_sheet);
    }

    CacheDao &cache() { return container.read(databaseProvider)->cacheDao(); }
    std::optional<ScaleConfig> stored()
    {
        const std::optional<QString> text = await(cache().get(cache_keys::scaleConfig));
        if (!text)
            return std::nullopt;
        return scaleConfigFromJson(json::parse(*text));
    }
    std::shared_ptr<ScaleService> service() { return container.read(scaleServiceProvider); }

    ScaleSettingsScreen *show()
    {
        view.reset();
        router = makeAppRouter({}, {}, QStringLiteral("/backoffice/settings/scale"));
        ScreenRegistry registry;
        addSettingsScreens(registry, container);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(1280, 800);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        auto *screen = qobject_cast<ScaleSettingsScreen *>(view->currentPage());
        EXPECT_NE(screen, nullptr);
        if (screen) {
            EXPECT_TRUE(waitUntil([&] { return screen->isReady(); }));
        }
        return screen;
    }
    QString snackText()
    {
        const auto bars = view->window()->findChildren<SnackBar *>();
        return bars.isEmpty() ? QString() : bars.last()->text();
    }
    bool snackShows(const QString &text)
    {
        return waitUntil([&] { return snackText() == text; });
    }
    void connectScale(ScaleSettingsScreen *screen)
    {
        screen->connectButton()->click();
        EXPECT_FALSE(screen->connectButton()->isEnabled()) << "disabled while connecting";
        EXPECT_EQ(screen->statusText()->text(), QStringLiteral("Connecting..."));
        clock.advance(ScaleService::kScaleConnectDelay);
        EXPECT_TRUE(snackShows(QStringLiteral("Connected in simulation mode")));
        EXPECT_TRUE(screen->connectButton()->isEnabled());
    }

    QTemporaryDir dir;
    FakeClock clock;
    ProviderContainer container;
    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;

private:
    QString m_sheet;
};

} // namespace

TEST_F(ScaleSettingsScreenTest, TriesTheSimulatedScaleOutWithTheStoredSettings)
{
    await(cache().set(cache_keys::scaleConfig,
                      QStringLiteral(R"({"portName":"/dev/ttyUSB0","baudRate":19200,)"
                                     R"("protocol":"cas","defaultUnit":"g","autoRead":false})")));
    ScaleSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isSimulationMode()) << "every visit starts in simulation";
    EXPECT_EQ(screen->protocolBox()->currentText(), QStringLiteral("CAS (SW, ER, ED series)"));
    EXPECT_EQ(screen->unitBox()->currentText(), QStringLiteral("Grams (g)"));
    EXPECT_EQ(screen->baudBox()->currentText(), QStringLiteral("19200"));
    EXPECT_FALSE(screen->autoReadSwitch()->isChecked());
    EXPECT_EQ(screen->statusText()->text(), QStringLiteral("Disconnected"));
    QStringList quick;
    for (QPushButton *button : screen->quickButtons())
        quick.append(button->text());
    EXPECT_EQ(quick, (QStringList{QStringLiteral("0.0 g"), QStringLiteral("0.5 g"),
                                  QStringLiteral("1.0 g"), QStringLiteral("2.5 g"),
                                  QStringLiteral("5.0 g")}));

    // Not connected: the slider changes the display only, and reads are refused.
    screen->weightSlider()->setValue(34);
    EXPECT_EQ(screen->weightText()->text(), QStringLiteral("3.400 g"));
    EXPECT_EQ(service()->simulatedWeight(), 0.0);
    screen->readButton()->click();
    EXPECT_TRUE(snackShows(QStringLiteral("Scale not connected. Please test connection first.")));
    screen->zeroButton()->click();
    EXPECT_TRUE(snackShows(QStringLiteral("Scale not connected")));

    connectScale(screen);
    EXPECT_EQ(screen->statusText()->text(), QStringLiteral("Connected (Simulation)"));
    // Connect hands the service the screen's settings, unsaved; nothing is stored.
    EXPECT_EQ(service()->config().defaultUnit, QStringLiteral("g"));
    EXPECT_FALSE(service()->config().portName) << "no port in simulation";
    screen->quickButtons()[3]->click();
    screen->readButton()->click();
    EXPECT_TRUE(snackShows(QStringLiteral("Weight: 2.500 g (stable)")));
    saveSnapshot(view.get(), QStringLiteral("settings_scale_light"));
    applyTheme(*qApp, AppTheme::dark());
    screen = show();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->statusText()->text(), QStringLiteral("Connected (Simulation)"))
        << "a second visit shows the service as it is";
    saveSnapshot(view.get(), QStringLiteral("settings_scale_dark"));

    screen->quickButtons()[1]->click();
    screen->zeroButton()->click();
    EXPECT_TRUE(snackShows(QStringLiteral("Scale zeroed")));
    EXPECT_EQ(screen->weightText()->text(), QStringLiteral("0.000 g"));
    EXPECT_EQ(service()->simulatedWeight(), 0.0);
    EXPECT_EQ(stored()->defaultUnit, QStringLiteral("g"));
    EXPECT_EQ(stored()->portName, QStringLiteral("/dev/ttyUSB0")) << "still as stored";
}

TEST_F(ScaleSettingsScreenTest, HardwareNeedsAPortAndSaysNoScaleIsDriven)
{
    ScaleSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    auto *note = screen->modeCard(true)->findChild<QLabel *>(QStringLiteral("modeNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(),
              QStringLiteral("The scale is a simulation; no scale hardware is driven."));
    EXPECT_FALSE(screen->portBox()->isVisibleTo(screen));

    screen->modeCard(true)->click();
    EXPECT_FALSE(screen->isSimulationMode());
    EXPECT_TRUE(screen->portBox()->isVisibleTo(screen));
    EXPECT_EQ(screen->portBox()->count(), 5);
    EXPECT_EQ(screen->portBox()->currentIndex(), -1);
    screen->saveButton()->click();
    drainEvents();
    EXPECT_TRUE(screen->portError()->isVisibleTo(screen));
    EXPECT_EQ(screen->portError()->text(), QStringLiteral("Please select a serial port"));
    EXPECT_FALSE(stored()) << "nothing saved";
    saveSnapshot(view.get(), QStringLiteral("settings_scale_hardware_light"));

    screen->portBox()->setCurrentIndex(3);
    Q_EMIT screen->portBox()->activated(3);
    screen->baudBox()->setCurrentIndex(7);
    Q_EMIT screen->baudBox()->activated(7);
    screen->protocolBox()->setCurrentIndex(0);
    Q_EMIT screen->protocolBox()->activated(0);
    EXPECT_FALSE(screen->portError()->isVisibleTo(screen));
    EXPECT_EQ(screen->portLine()->text(), QStringLiteral("Port: /dev/ttyUSB0 • 115200 baud"));
    screen->saveButton()->click();
    EXPECT_TRUE(snackShows(QStringLiteral("Scale settings saved")));
    const ScaleConfig saved{.portName = QStringLiteral("/dev/ttyUSB0"),
                            .baudRate = 115200,
                            .protocol = ScaleProtocol::ohaus};
    EXPECT_EQ(stored(), saved);
    EXPECT_EQ(service()->config(), saved) << "a save hands the service its settings";

    // Hardware chosen, and still the simulation answers: the screen says so.
    connectScale(screen);
    EXPECT_EQ(screen->statusText()->text(), QStringLiteral("Connected (Simulation)"));

    // Saving in simulation clears the stored port.
    screen->modeCard(false)->click();
    EXPECT_FALSE(screen->portLine()->isVisibleTo(screen));
    screen->saveButton()->click();
    EXPECT_TRUE(waitUntil([&] { return stored() && !stored()->portName; }));
    EXPECT_EQ(stored()->baudRate, 115200);

    applyTheme(*qApp, AppTheme::dark());
    screen = show();
    ASSERT_NE(screen, nullptr);
    screen->modeCard(true)->click();
    saveSnapshot(view.get(), QStringLiteral("settings_scale_hardware_dark"));
}
