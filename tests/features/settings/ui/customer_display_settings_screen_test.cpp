// The customer display settings screen offscreen over the real window service, on a private
// multi-window facility whose display windows are scripted, with a fake clock: the feature
// switch, the monitor choice, opening and closing, the try-out of modes and the preview.

#include "features/backoffice/ui/hub_tabs.h"
#include "features/backoffice/ui/settings_hub_screen.h"
#include "features/customer_display/state/customer_display_provider.h"
#include "features/customer_display/ui/customer_display_app.h"
#include "features/navigation/state/app_router.h"
#include "features/settings/ui/customer_display_settings_screen.h"
#include "features/settings/ui/settings_screens.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "services/multi_window/multi_window_facility.h"
#include "services/multi_window/multi_window_service.h"
#include "support/async_test.h"
#include "support/display_window_fakes.h"
#include "support/json_fields.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class CustomerDisplaySettingsScreenTest : public ::testing::Test {
protected:
    CustomerDisplaySettingsScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        facility->setMonitorSource([this] {
            if (monitorFailure)
                throw std::runtime_error("display list unavailable");
            return monitors;
        });
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        auto shared = facility;
        container.overrideProvider(multiWindowFacilityProvider, [shared](Ref &) { return shared; });
    }
    ~CustomerDisplaySettingsScreenTest() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w))
                delete w;
        }
        view.reset();
        window.reset();
        settleEvents();
        qApp->setStyleSheet(m_sheet);
    }

    // Through the route table, as the settings pages open it.
    CustomerDisplaySettingsScreen *show()
    {
        router = makeAppRouter({}, {}, QStringLiteral("/backoffice/settings/customer-display"));
        ScreenRegistry registry;
        addSettingsScreens(registry, container);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(1280, 800);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        m_window = view.get();
        return qobject_cast<CustomerDisplaySettingsScreen *>(view->currentPage());
    }
    QString message() const
    {
        auto *bar = m_window ? m_window->findChild<SnackBar *>() : nullptr;
        return bar ? bar->text() : QString();
    }
    // Runs an action, moving the fake clock on until the screen has said something.
    QString run(const std::function<void()> &action)
    {
        if (auto *bar = m_window->findChild<SnackBar *>())
            delete bar;
        action();
        for (int step = 0; step < 400 && message().isEmpty(); ++step) {
            settleEvents();
            if (message().isEmpty())
                clock.advance(std::chrono::milliseconds(50));
        }
        settleEvents();
        return message();
    }
    MultiWindowService &service() { return *container.read(multiWindowServiceProvider); }

    QList<DisplayMonitor> monitors = twoScreenMonitors();
    bool monitorFailure = false;
    std::shared_ptr<MultiWindowFacility> facility = std::make_shared<MultiWindowFacility>();
    ScriptedDisplayWindows windows{facility};
    FakeClock clock;
    ProviderContainer container;
    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;
    std::unique_ptr<QWidget> window;
    QWidget *m_window = nullptr; // where the snack bars show

private:
    QString m_sheet;
};

} // namespace

TEST_F(CustomerDisplaySettingsScreenTest, SwitchedOffOnlyTheSwitchRefreshAndBackAct)
{
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        applyTheme(*qApp, *theme);
        view.reset();
        CustomerDisplaySettingsScreen *screen = show();
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->config().enabled());
        EXPECT_TRUE(screen->enabledSwitch()->isEnabled());
        EXPECT_TRUE(screen->refreshButton()->isEnabled());
        EXPECT_FALSE(screen->previewButton()->isVisible());
        EXPECT_FALSE(screen->windowCard()->isVisible());
        EXPECT_FALSE(screen->testCard()->isVisible());
        for (QWidget *locked : std::initializer_list<QWidget *>{
                 screen->monitorBox(), screen->fullScreenSwitch(), screen->imagesSwitch(),
                 screen->detailsSwitch(), screen->welcomeField(), screen->thankYouField(),
                 screen->idleSlider()}) {
            EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
        }
        // The default second monitor is there on two screens.
        EXPECT_EQ(screen->monitorBox()->currentText(), "Monitor 2");
        EXPECT_FALSE(screen->monitorProblem()->isVisible());
        EXPECT_EQ(screen->idleLine()->text(), "30 seconds");
        saveSnapshot(view.get(), QStringLiteral("settings_display_off_") + theme->name());

        screen->enabledSwitch()->click();
        settleEvents();
        EXPECT_TRUE(container.read(customerDisplayConfigProvider).enabled())
            << "applied at once, no save";
        EXPECT_TRUE(screen->windowCard()->isVisible());
        EXPECT_TRUE(screen->previewButton()->isVisible());
        EXPECT_TRUE(screen->openButton()->isEnabled());
        EXPECT_EQ(screen->windowLine()->text(),
                  "Open the customer display on your secondary monitor");
        EXPECT_EQ(screen->fullScreenLine()->text(), "Turn off for a movable, resizable window");
        saveSnapshot(view.get(), QStringLiteral("settings_display_") + theme->name());
        // The settings live in memory for the program's run: back to off for the next theme.
        screen->enabledSwitch()->click();
    }
}

TEST_F(CustomerDisplaySettingsScreenTest, OneMonitorMustBeChosenBeforeOpening)
{
    monitors = {twoScreenMonitors().front()};
    CustomerDisplaySettingsScreen *screen = show();
    screen->enabledSwitch()->click();
    settleEvents();
    EXPECT_EQ(screen->monitorBox()->currentIndex(), -1);
    EXPECT_EQ(screen->monitorBox()->count(), 1);
    EXPECT_TRUE(screen->monitorProblem()->isVisible());
    EXPECT_TRUE(screen->monitorProblem()->text().startsWith("The saved monitor is unavailable."));
    EXPECT_FALSE(screen->openButton()->isEnabled());

    screen->monitorBox()->setCurrentIndex(0);
    Q_EMIT screen->monitorBox()->activated(0);
    settleEvents();
    EXPECT_EQ(container.read(customerDisplayConfigProvider).displayIndex(), 0);
    EXPECT_TRUE(screen->openButton()->isEnabled());
    EXPECT_FALSE(screen->monitorProblem()->isVisible());

    // A listing that fails says so and keeps the display closed until one succeeds.
    monitorFailure = true;
    screen->refreshButton()->click();
    settleEvents();
    EXPECT_TRUE(screen->monitorProblem()->text().startsWith("Could not detect monitors: "));
    EXPECT_FALSE(screen->openButton()->isEnabled());
    monitorFailure = false;
    screen->refreshButton()->click();
    settleEvents();
    EXPECT_TRUE(screen->openButton()->isEnabled());
}

TEST_F(CustomerDisplaySettingsScreenTest, OpensTriesModesAndClosesTheDisplayWindow)
{
    CustomerDisplaySettingsScreen *screen = show();
    screen->enabledSwitch()->click();
    screen->fullScreenSwitch()->click();
    screen->welcomeField()->setFocus();
    screen->welcomeField()->selectAll();
    QTest::keyClicks(screen->welcomeField(), "Hello");
    settleEvents();
    EXPECT_EQ(container.read(customerDisplayConfigProvider).welcomeMessage(), "Hello");

    EXPECT_EQ(run([&] { screen->openButton()->click(); }), "Customer display opened on Monitor 2");
    EXPECT_EQ(windows.created, 1);
    EXPECT_TRUE(service().isCustomerDisplayOpen());
    EXPECT_TRUE(screen->isDisplayOpen());
    EXPECT_TRUE(windows.methods().contains("setMessages"));
    const auto sent =
        std::find_if(windows.calls.begin(), windows.calls.end(),
                     [](const DisplayCall &call) { return call.method == "setMessages"; });
    // A JSON text, as the display reads every message: an object was refused there.
    ASSERT_TRUE(sent->argument.is_string());
    EXPECT_EQ(json::parse(QString::fromStdString(sent->argument.get<std::string>())),
              Json::parse(R"({"welcome":"Hello","thankYou":"Thank you for shopping!"})"));
    // The window was made for monitor 2 as a movable window.
    ASSERT_FALSE(facility->windows().isEmpty());
    const Json arguments = json::parse(facility->windows().front().arguments);
    EXPECT_EQ(fieldOf(arguments, "displayIndex"), 1);
    EXPECT_EQ(fieldOf(arguments, "fullScreen"), false);

    EXPECT_EQ(screen->windowLine()->text(), "Customer display is currently open on Monitor 2");
    EXPECT_TRUE(screen->closeButton()->isVisible());
    EXPECT_FALSE(screen->openButton()->isVisible());
    EXPECT_FALSE(screen->monitorBox()->isEnabled());
    EXPECT_FALSE(screen->fullScreenSwitch()->isEnabled());
    EXPECT_EQ(screen->fullScreenLine()->text(),
              "Close the display before changing its window mode");
    saveSnapshot(view.get(), QStringLiteral("settings_display_open"));

    EXPECT_EQ(run([&] { screen->testButton("Payment")->click(); }), "Display: Payment Processing");
    EXPECT_EQ(container.read(customerDisplayStateProvider).mode, CustomerDisplayMode::payment);
    EXPECT_TRUE(waitUntil([&] { return windows.methods().contains("setDisplayMode"); }));
    EXPECT_EQ(windows.calls.back().argument, "payment");
    EXPECT_EQ(run([&] { screen->testButton("Success")->click(); }), "Display: Success/Thank You");
    EXPECT_EQ(run([&] { screen->testButton("Idle")->click(); }), "Display: Idle/Welcome");
    EXPECT_EQ(run([&] { screen->testButton("Cart")->click(); }), "Display: Cart View");

    EXPECT_EQ(run([&] { screen->closeButton()->click(); }), "Customer display closed");
    EXPECT_TRUE(windows.methods().contains("requestClose"));
    EXPECT_FALSE(service().isCustomerDisplayOpen());
    EXPECT_TRUE(screen->openButton()->isVisible());
    EXPECT_TRUE(screen->fullScreenSwitch()->isEnabled());
}

TEST_F(CustomerDisplaySettingsScreenTest, AMonitorGoneBeforeOpeningShowsTheServicesReason)
{
    CustomerDisplaySettingsScreen *screen = show();
    screen->enabledSwitch()->click();
    settleEvents();
    monitors = {twoScreenMonitors().front()};
    EXPECT_EQ(
        run([&] { screen->openButton()->click(); }),
        "Bad state: Monitor 2 is unavailable. Enable extended displays in Windows and select an "
        "available monitor.");
    EXPECT_FALSE(screen->isDisplayOpen());
    EXPECT_FALSE(screen->isOpening());
    EXPECT_EQ(windows.created, 0);
    // Listed again after the attempt: the missing monitor is now reported.
    EXPECT_TRUE(screen->monitorProblem()->isVisible());
    EXPECT_FALSE(screen->openButton()->isEnabled());
}

TEST_F(CustomerDisplaySettingsScreenTest, FromAnOrderTheCallbackRunsBeforeTheConfirmation)
{
    router = makeAppRouter({}, {}, QStringLiteral("/backoffice/settings"));
    QStringList steps;
    window = std::make_unique<QWidget>();
    window->resize(1280, 800);
    auto *screen = new CustomerDisplaySettingsScreen(
        container, *router, true,
        [&]() -> QCoro::Task<> {
            steps << QStringLiteral("published");
            co_return;
        },
        window.get());
    screen->resize(1280, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    m_window = window.get();
    EXPECT_EQ(screen->backButton()->toolTip(), "Back to order");
    screen->enabledSwitch()->click();
    EXPECT_EQ(run([&] { screen->openButton()->click(); }), "Customer display opened on Monitor 2");
    EXPECT_EQ(steps, QStringList{QStringLiteral("published")});

    // A second screen opened later reads the open flag from the service.
    auto *again = new CustomerDisplaySettingsScreen(container, *router, false, {}, nullptr);
    EXPECT_TRUE(again->isDisplayOpen());
    EXPECT_EQ(again->backButton()->toolTip(), "Back to Settings");
    delete again;
}

TEST_F(CustomerDisplaySettingsScreenTest, EscapeGivesTheTillsOnlyMonitorBackAndCloseStillWorks)
{
    // The real display window this time, full screen on the one monitor the till has.
    monitors = {twoScreenMonitors().front()};
    installCustomerDisplayWindows(*facility, [this](ProviderContainer &display) {
        display.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
    });
    const auto displayWindow = [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *display = qobject_cast<CustomerDisplayApp *>(widget))
                return display;
        }
        return static_cast<CustomerDisplayApp *>(nullptr);
    };
    CustomerDisplaySettingsScreen *screen = show();
    screen->enabledSwitch()->click();
    screen->monitorBox()->setCurrentIndex(0);
    Q_EMIT screen->monitorBox()->activated(0);
    settleEvents();
    ASSERT_TRUE(screen->fullScreenSwitch()->isChecked());
    ASSERT_EQ(run([&] { screen->openButton()->click(); }), "Customer display opened on Monitor 1");
    CustomerDisplayApp *display = displayWindow();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->windowState() & Qt::WindowFullScreen);

    display->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(display));
    QTest::keyClick(display, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !(display->windowState() & Qt::WindowFullScreen); }));
    // A movable window in the middle of the same monitor, still showing the sale.
    EXPECT_EQ(display->geometry(), QRect(460, 160, 1000, 720));
    EXPECT_TRUE(display->isVisible());
    EXPECT_TRUE(service().isCustomerDisplayOpen());
    // A second Escape has nothing more to leave.
    QTest::keyClick(display, Qt::Key_Escape);
    settleEvents();
    EXPECT_EQ(display->geometry(), QRect(460, 160, 1000, 720));

    EXPECT_EQ(run([&] { screen->closeButton()->click(); }), "Customer display closed");
    EXPECT_TRUE(waitUntil([&] { return displayWindow() == nullptr; }));
    EXPECT_TRUE(facility->windows().isEmpty());
    EXPECT_FALSE(service().isCustomerDisplayOpen());
    EXPECT_TRUE(screen->openButton()->isVisible());
}

TEST_F(CustomerDisplaySettingsScreenTest, PreviewShowsNoLiveContent)
{
    CustomerDisplaySettingsScreen *screen = show();
    screen->enabledSwitch()->click();
    settleEvents();
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        applyTheme(*qApp, *theme);
        screen->triggerPreview();
        CustomerDisplayPreviewDialog *preview = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (auto *dialog : screen->findChildren<CustomerDisplayPreviewDialog *>()) {
                if (dialog->isVisible())
                    preview = dialog;
            }
            return preview != nullptr;
        }));
        EXPECT_EQ(preview->windowTitle(), "Customer Display Preview");
        EXPECT_EQ(preview->size(), QSize(800, 600));
        QStringList texts;
        for (QLabel *label : preview->findChildren<QLabel *>())
            texts << label->text();
        EXPECT_TRUE(texts.contains("Preview Mode"));
        EXPECT_TRUE(texts.contains("Customer display content would appear here"));
        saveSnapshot(preview, QStringLiteral("settings_display_preview_") + theme->name());
        preview->findChild<QToolButton *>(QStringLiteral("customerDisplayPreviewClose"))->click();
        settleEvents();
    }
}

TEST(CustomerDisplaySettingsHub, TheHubOffersTheInvoiceTabAndTheDisplayPage)
{
    SettingsHubScreen hub({}, BuiltScreens::ofThisBuild(), std::nullopt);
    QStringList tabs;
    for (int i = 0; i < hub.tabs()->count(); ++i)
        tabs << hub.tabs()->tabText(i);
    EXPECT_TRUE(tabs.contains("Invoice")) << tabs.join(',').toStdString();
    const int devices = static_cast<int>(tabs.indexOf("POS Devices"));
    ASSERT_GE(devices, 0);
    HubTabs *pages = hub.groupTabs(devices);
    ASSERT_NE(pages, nullptr);
    QStringList entries;
    for (int i = 0; i < pages->count(); ++i)
        entries << pages->tabText(i);
    EXPECT_TRUE(entries.contains("Display")) << entries.join(',').toStdString();
}
