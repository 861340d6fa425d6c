// The printer settings screen offscreen over a real SQLite file: what Save stores, the port and
// usb address checks, the three checks against a loopback printer and a fake spooler, the
// invoice printer, removal, the restaurant variant, and a screen that goes while its printer
// list is open.

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/local/database/sqlite_connection.h"
#include "features/navigation/state/app_router.h"
#include "features/settings/state/thermal_printer_provider.h"
#include "features/settings/ui/printer_settings_screen.h"
#include "features/settings/ui/settings_screens.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "foundation/utils/clock_provider.h"
#include "support/async_test.h"
#include "support/closed_port.h"
#include "support/fake_clock.h"
#include "support/fake_spooler.h"
#include "support/raw_tcp_fake.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class PrinterSettingsFakeSystemPrinting final : public SystemPrinting {
public:
    QList<SystemPrinterInfo> printers;
    int listCalls = 0;
    QCoro::Task<QList<SystemPrinterInfo>> listPrinters() override
    {
        ++listCalls;
        co_return printers;
    }
    QCoro::Task<bool> printWithDialog(QByteArray, QString, ReceiptPageFormat) override
    {
        co_return false;
    }
    QCoro::Task<bool> printDirect(QString, QByteArray, QString, ReceiptPageFormat) override
    {
        co_return false;
    }
};

class PrinterSettingsScreenTest : public ::testing::Test {
protected:
    PrinterSettingsScreenTest()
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
        container.overrideProvider(thermalPrinterProvider, [this](Ref &) {
            return std::make_shared<ThermalPrinterNotifier>(clock, spooler);
        });
        auto printing = systemPrinting;
        container.overrideProvider(
            systemPrintingProvider,
            [printing](Ref &) -> std::shared_ptr<SystemPrinting> { return printing; });
    }
    ~PrinterSettingsScreenTest() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w))
                delete w;
        }
        view.reset();
        direct.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    CacheDao &cache() { return container.read(databaseProvider)->cacheDao(); }
    void store(const QString &key, const QString &value) { await(cache().set(key, value)); }
    std::optional<QString> stored(const QString &key) { return await(cache().get(key)); }
    std::shared_ptr<ThermalPrinterNotifier> printer()
    {
        return container.notifier(thermalPrinterProvider);
    }

    PrinterSettingsScreen *show()
    {
        router = makeAppRouter({}, {}, QStringLiteral("/backoffice/settings/printer"));
        ScreenRegistry registry;
        addSettingsScreens(registry, container);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(720, 1500);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        auto *screen = qobject_cast<PrinterSettingsScreen *>(view->currentPage());
        EXPECT_NE(screen, nullptr);
        if (screen) {
            EXPECT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
        }
        m_window = view.get();
        return screen;
    }
    PrinterSettingsScreen *showRestaurant()
    {
        router = makeAppRouter({}, {}, QStringLiteral("/backoffice/settings"));
        direct = std::make_unique<PrinterSettingsScreen>(container, *router, false, true);
        direct->resize(720, 1500);
        direct->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(direct.get()));
        EXPECT_TRUE(waitUntil([&] { return !direct->isLoading(); }));
        m_window = direct.get();
        return direct.get();
    }
    QString message() const
    {
        auto *bar = m_window ? m_window->findChild<SnackBar *>() : nullptr;
        return bar ? bar->text() : QString();
    }
    // Runs an action and waits for the screen to settle with a message.
    QString run(PrinterSettingsScreen *screen, void (PrinterSettingsScreen::*action)())
    {
        if (auto *bar = m_window->findChild<SnackBar *>())
            delete bar;
        (screen->*action)();
        EXPECT_TRUE(waitUntil([&] { return !screen->isBusy() && !message().isEmpty(); }))
            << message().toStdString();
        return message();
    }
    void enter(PrinterSettingsScreen *screen, PrinterConnectionType type, const QString &address,
               const QString &name = QString())
    {
        screen->setConnectionType(type);
        screen->addressField()->setText(address);
        screen->nameField()->setText(name);
    }
    ConfirmDialog *confirmDialog()
    {
        ConfirmDialog *found = nullptr;
        waitUntil([&] {
            found = m_window->findChild<ConfirmDialog *>();
            return found && found->isVisible();
        });
        return found;
    }

    QTemporaryDir dir;
    FakeClock clock;
    FakeSpooler spooler;
    std::shared_ptr<PrinterSettingsFakeSystemPrinting> systemPrinting =
        std::make_shared<PrinterSettingsFakeSystemPrinting>();
    ProviderContainer container;
    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;
    std::unique_ptr<PrinterSettingsScreen> direct;

private:
    QWidget *m_window = nullptr;
    QString m_sheet;
};

TEST_F(PrinterSettingsScreenTest, SaveStoresTheSevenKeysAndHandsThePrinterToTheHolder)
{
    PrinterSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->statusLine()->text(), "Choose a connection below to get started");
    EXPECT_FALSE(screen->removeAction()->isEnabled()) << "nothing to remove on a fresh device";
    enter(screen, PrinterConnectionType::network, QStringLiteral("  192.168.1.50 "));
    screen->autoPrintSwitch()->setChecked(true);
    screen->autoPrintSwitch()->setChecked(false);
    EXPECT_FALSE(stored(cache_keys::autoPrintReceipt)) << "the switch alone stores nothing";

    EXPECT_EQ(run(screen, &PrinterSettingsScreen::triggerSave), "Printer settings saved");
    EXPECT_EQ(stored(cache_keys::thermalPrinterConfig),
              R"({"name":"Receipt printer","connectionType":"network","address":"192.168.1.50",)"
              R"("port":9100,"paperWidth":"mm80","autoCut":true,"openDrawerOnPrint":false})");
    EXPECT_EQ(stored(cache_keys::autoPrintReceipt), "false");
    ASSERT_TRUE(printer()->state().config);
    EXPECT_EQ(printer()->state().config->name, "Receipt printer");
    EXPECT_EQ(screen->statusLine()->text(), "Saved - connects when you print");
    EXPECT_TRUE(screen->removeAction()->isEnabled());
    saveSnapshot(view.get(), QStringLiteral("printer_settings_saved"));
}

TEST_F(PrinterSettingsScreenTest, LoadedSettingsComeBackUnchangedAndUsbIgnoresThePort)
{
    // The drawer flag has no control: what was stored is written back.
    store(cache_keys::thermalPrinterConfig,
          R"({"name":"Front","connectionType":"usb","address":"USB001","port":4000,)"
          R"("paperWidth":"mm58","autoCut":false,"openDrawerOnPrint":true})");
    store(cache_keys::autoPrintReceipt, QStringLiteral("true"));
    PrinterSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->connectionType(), PrinterConnectionType::usb);
    EXPECT_EQ(screen->addressField()->text(), "USB001");
    EXPECT_TRUE(screen->autoPrintSwitch()->isChecked());
    EXPECT_TRUE(container.read(autoPrintEnabledProvider));
    ASSERT_TRUE(printer()->state().config) << "an unconfigured holder takes the stored printer";
    EXPECT_EQ(screen->statusLine()->text(), "Saved - connects when you print");
    screen->nameField()->setText(QStringLiteral("Back till"));
    screen->portField()->setText(QStringLiteral("not a port"));

    EXPECT_EQ(run(screen, &PrinterSettingsScreen::triggerSave), "Printer settings saved");
    EXPECT_EQ(stored(cache_keys::thermalPrinterConfig),
              R"({"name":"Back till","connectionType":"usb","address":"USB001","port":9100,)"
              R"("paperWidth":"mm58","autoCut":false,"openDrawerOnPrint":true})");
    EXPECT_EQ(stored(cache_keys::autoPrintReceipt), "true");
}

TEST_F(PrinterSettingsScreenTest, NetworkPortOutsideTheRangeWritesNothing)
{
    PrinterSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    for (const char *port : {"0", "65536", "91x0"}) {
        SCOPED_TRACE(port);
        enter(screen, PrinterConnectionType::network, QStringLiteral("10.0.0.7"));
        screen->portField()->setText(QString::fromLatin1(port));
        EXPECT_FALSE(screen->portField()->isVisible()) << "the advanced section stays collapsed";
        EXPECT_EQ(run(screen, &PrinterSettingsScreen::triggerSave),
                  "Enter a port from 1 to 65535 in Advanced network settings.");
        EXPECT_FALSE(stored(cache_keys::thermalPrinterConfig));
        EXPECT_FALSE(stored(cache_keys::autoPrintReceipt));
        EXPECT_FALSE(printer()->state().config);
    }
    // Opened, the field says so itself and nothing is written either.
    screen->findChild<QToolButton *>(QStringLiteral("printerAdvancedToggle"))->setChecked(true);
    screen->triggerSave();
    auto *portError = screen->findChild<QLabel *>(QStringLiteral("printerPortError"));
    EXPECT_TRUE(waitUntil([&] { return portError->isVisible(); }));
    EXPECT_EQ(portError->text(), "Invalid port number");
    EXPECT_FALSE(stored(cache_keys::thermalPrinterConfig));
}

TEST_F(PrinterSettingsScreenTest, TestTicketAndDrawerKickReachALoopbackPrinter)
{
    RawTcpFake device;
    device.hang();
    PrinterSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    enter(screen, PrinterConnectionType::network, QStringLiteral("127.0.0.1"),
          QStringLiteral("Bar"));
    screen->findChild<QToolButton *>(QStringLiteral("printerAdvancedToggle"))->setChecked(true);
    screen->portField()->setText(QString::number(device.port()));

    EXPECT_EQ(run(screen, &PrinterSettingsScreen::triggerPrintTest),
              "Test sent. Check the printed receipt.");
    ASSERT_TRUE(device.waitForBytes(20));
    const QByteArray ticket = device.receivedBytes();
    EXPECT_TRUE(ticket.contains("Printer Test"));
    EXPECT_TRUE(ticket.contains("Connection: OK"));
    EXPECT_TRUE(stored(cache_keys::thermalPrinterConfig)->contains(QString::number(device.port())))
        << "a check saves first";
    EXPECT_EQ(screen->statusLine()->text(), "Connected");

    device.clearReceived();
    EXPECT_EQ(run(screen, &PrinterSettingsScreen::triggerCashDrawer), "Cash drawer opened!");
    ASSERT_TRUE(device.waitForBytes(10));
    EXPECT_EQ(device.receivedBytes().toHex(' '), "1b 70 00 19 fa 1b 70 01 19 fa");
    saveSnapshot(view.get(), QStringLiteral("printer_settings_drawer_opened"));

    EXPECT_EQ(run(screen, &PrinterSettingsScreen::triggerTestConnection),
              "Connected to printer successfully!");
}

TEST_F(PrinterSettingsScreenTest, AUnreachablePrinterShowsTheHoldersError)
{
    const ClosedPort closed;
    PrinterSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    enter(screen, PrinterConnectionType::network, QStringLiteral("127.0.0.1"));
    screen->findChild<QToolButton *>(QStringLiteral("printerAdvancedToggle"))->setChecked(true);
    screen->portField()->setText(QString::number(closed.port()));
    const QString shown = run(screen, &PrinterSettingsScreen::triggerTestConnection);
    EXPECT_TRUE(shown.startsWith("Network error: ")) << shown.toStdString();
    EXPECT_EQ(screen->statusLine()->text(), shown);
}

TEST_F(PrinterSettingsScreenTest, UsbAddressMustBeAnInstalledQueueOrAPort)
{
    spooler.queues = {{"Kitchen Epson", "USB002"}};
    PrinterSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    for (const char *address :
         {R"(\\.\C:\Windows\win.ini)", R"(COM1\..\x)", "Missing Queue", "USB0001"}) {
        SCOPED_TRACE(address);
        enter(screen, PrinterConnectionType::usb, QString::fromUtf8(address));
        EXPECT_EQ(run(screen, &PrinterSettingsScreen::triggerSave),
                  "Choose an installed printer or a port such as USB001.");
        EXPECT_FALSE(stored(cache_keys::thermalPrinterConfig));
        EXPECT_FALSE(printer()->state().config);
    }
    EXPECT_TRUE(spooler.deviceWrites().isEmpty());
    for (const char *address : {"Kitchen Epson", "lpt1"}) {
        SCOPED_TRACE(address);
        enter(screen, PrinterConnectionType::usb, QString::fromUtf8(address));
        EXPECT_EQ(run(screen, &PrinterSettingsScreen::triggerSave), "Printer settings saved");
        EXPECT_TRUE(stored(cache_keys::thermalPrinterConfig)->contains(QString::fromUtf8(address)));
    }
}

TEST_F(PrinterSettingsScreenTest, SaveAndConnectChecksTheUsbQueue)
{
    spooler.queues = {{"Kitchen Epson", "USB002"}};
    spooler.deviceExists = false;
    PrinterSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    struct Case {
        const char *address;
        const char *shown;
    };
    for (const Case &c : {Case{"USB004", "The selected Windows printer queue is unavailable."},
                          Case{"Kitchen Epson", "Connected to printer successfully!"},
                          Case{"USB002", "Connected to printer successfully!"}}) {
        SCOPED_TRACE(c.address);
        enter(screen, PrinterConnectionType::usb, QString::fromUtf8(c.address));
        EXPECT_EQ(run(screen, &PrinterSettingsScreen::triggerTestConnection), c.shown);
    }
    // The check prints nothing.
    EXPECT_TRUE(spooler.jobs().isEmpty());
    EXPECT_TRUE(spooler.deviceWrites().isEmpty());
    // A queue removed after it was saved.
    spooler.queues.clear();
    enter(screen, PrinterConnectionType::usb, QStringLiteral("USB002"));
    EXPECT_EQ(run(screen, &PrinterSettingsScreen::triggerTestConnection),
              "The selected Windows printer queue is unavailable.");
}

TEST_F(PrinterSettingsScreenTest, BrowsePutsTheChosenQueueIntoTheAddress)
{
    PrinterSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    screen->setConnectionType(PrinterConnectionType::usb);
    EXPECT_EQ(run(screen, &PrinterSettingsScreen::triggerBrowse), "No installed printers found.");

    spooler.queues = {{"Kitchen Epson", "USB002"}, {"PDF", ""}};
    screen->triggerBrowse();
    QDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = screen->findChild<QDialog *>(QStringLiteral("printerSelectDialog"));
        return dialog && dialog->isVisible();
    }));
    EXPECT_EQ(dialog->windowTitle(), "Select Printer");
    QStringList lines;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        lines << label->text();
    EXPECT_TRUE(lines.contains("Port: USB002"));
    EXPECT_EQ(lines.filter("Port: ").size(), 1) << "no port line for a queue without one";
    saveSnapshot(dialog, QStringLiteral("printer_settings_select_printer"));
    auto *list = dialog->findChild<QListWidget *>();
    Q_EMIT list->itemClicked(list->item(0));
    EXPECT_TRUE(waitUntil([&] { return screen->addressField()->text() == "Kitchen Epson"; }));
}

TEST_F(PrinterSettingsScreenTest, AScreenThatGoesWhileThePrinterListIsOpenTakesItDownOnce)
{
    PrinterSettingsScreen *screen = showRestaurant();
    ASSERT_NE(screen, nullptr);
    screen->setConnectionType(PrinterConnectionType::usb);
    spooler.queues = {{"Kitchen Epson", "USB002"}};
    screen->triggerBrowse();
    QPointer<QDialog> dialog;
    ASSERT_TRUE(waitUntil([&] {
        dialog = screen->findChild<QDialog *>(QStringLiteral("printerSelectDialog"));
        return dialog && dialog->isVisible();
    }));
    const int runningBefore = runningBackgroundTasks();
    direct.reset();
    drainEvents();
    EXPECT_TRUE(waitUntil([runningBefore] { return runningBackgroundTasks() < runningBefore; }))
        << "the browse ends once its screen is gone";
    drainEvents();
    EXPECT_TRUE(dialog.isNull()) << "gone with its screen, and deleted only once";
}

TEST_F(PrinterSettingsScreenTest, BothReceiptKeysAreWrittenTogetherOrNotAtAll)
{
    PrinterSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    // The second write fails inside the database.
    await(container.read(databaseProvider)->run([](SqliteConnection &connection) {
        connection.execute(QStringLiteral(
            "CREATE TRIGGER printer_settings_fail BEFORE INSERT ON cache_entries "
            "WHEN NEW.key = 'auto_print_receipt' BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    }));
    enter(screen, PrinterConnectionType::network, QStringLiteral("10.0.0.9"));
    const QString shown = run(screen, &PrinterSettingsScreen::triggerSave);
    EXPECT_TRUE(shown.startsWith("Failed to save: ")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("disk is full")) << shown.toStdString();
    EXPECT_FALSE(stored(cache_keys::thermalPrinterConfig));
    EXPECT_FALSE(printer()->state().config);
    EXPECT_EQ(screen->addressField()->text(), "10.0.0.9") << "the form keeps what was entered";
}

TEST_F(PrinterSettingsScreenTest, InvoicePrinterChoiceAndCopies)
{
    systemPrinting->printers = {{QStringLiteral("Office Laser"), true}};
    store(cache_keys::invoicePrinterProfile,
          QStringLiteral(R"({"printer_name":"Old Laser","number_of_copies":9})"));
    PrinterSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(systemPrinting->listCalls, 1);
    screen->findChild<QPushButton *>(QStringLiteral("printerSegmentInvoice"))->click();
    ASSERT_TRUE(screen->invoiceMode());
    QComboBox *printers = screen->invoicePrinterBox();
    ASSERT_EQ(printers->count(), 3);
    EXPECT_EQ(printers->itemText(0), "Ask each time");
    EXPECT_EQ(printers->itemText(1), "Unavailable: Old Laser");
    EXPECT_EQ(printers->itemText(2), "Office Laser");
    EXPECT_EQ(printers->currentIndex(), 1);
    EXPECT_EQ(screen->copiesBox()->currentText(), "5 copies");
    EXPECT_TRUE(screen->removeAction()->isEnabled());
    saveSnapshot(view.get(), QStringLiteral("printer_settings_invoice"));

    printers->setCurrentIndex(0);
    Q_EMIT printers->activated(0);
    screen->copiesBox()->setCurrentIndex(2);
    Q_EMIT screen->copiesBox()->activated(2);
    EXPECT_EQ(screen->copiesBox()->currentText(), "3 copies");
    EXPECT_EQ(printers->count(), 2) << "the unavailable entry goes once another is picked";
    EXPECT_EQ(run(screen, &PrinterSettingsScreen::triggerSave), "Invoice printer settings saved");
    EXPECT_EQ(stored(cache_keys::invoicePrinterProfile),
              R"({"printer_name":null,"number_of_copies":3})");
    EXPECT_FALSE(stored(cache_keys::thermalPrinterConfig)) << "the receipt printer is not saved";
}

TEST_F(PrinterSettingsScreenTest, StoredCopiesAreHeldToOneToFive)
{
    struct Case {
        const char *stored;
        const char *shown;
    };
    for (const Case &c : {Case{R"({"printer_name":null,"number_of_copies":0})", "1 copy"},
                          Case{R"({"printer_name":null,"number_of_copies":"two"})", "1 copy"},
                          Case{R"({"printer_name":null})", "1 copy"}}) {
        SCOPED_TRACE(c.stored);
        store(cache_keys::invoicePrinterProfile, QString::fromUtf8(c.stored));
        PrinterSettingsScreen *screen = show();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->copiesBox()->currentText(), c.shown);
        view.reset();
    }
}

TEST_F(PrinterSettingsScreenTest, StoredBluetoothPrinterCannotBeUsedUntilAnotherTypeIsChosen)
{
    store(cache_keys::thermalPrinterConfig,
          R"({"name":"Handheld","connectionType":"bluetooth","address":"AA:BB:CC:DD:EE:FF",)"
          R"("port":9100,"paperWidth":"mm58","autoCut":true,"openDrawerOnPrint":false})");
    PrinterSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    QComboBox *types = screen->typeBox();
    ASSERT_EQ(types->count(), 3);
    EXPECT_EQ(types->currentText(), "Bluetooth (Android)");
    auto *model = qobject_cast<QStandardItemModel *>(types->model());
    EXPECT_FALSE(model->item(2)->isEnabled());
    EXPECT_TRUE(screen->addressField()->isReadOnly());
    EXPECT_TRUE(screen->findChild<QLabel *>(QStringLiteral("printerUnsupported"))->isVisible());
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             screen->saveButton(), screen->connectButton(), screen->printTestButton(),
             screen->drawerButton()})
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    saveSnapshot(view.get(), QStringLiteral("printer_settings_bluetooth"));

    Q_EMIT types->activated(0);
    EXPECT_EQ(screen->connectionType(), PrinterConnectionType::network);
    EXPECT_TRUE(screen->addressField()->text().isEmpty());
    EXPECT_EQ(types->count(), 2);
    EXPECT_TRUE(screen->saveButton()->isEnabled());
    EXPECT_TRUE(screen->connectButton()->isEnabled());
}

TEST_F(PrinterSettingsScreenTest, RemovePrinterClearsBothKeysTheHolderAndTheForm)
{
    store(cache_keys::thermalPrinterConfig,
          R"({"name":"Front","connectionType":"usb","address":"USB001","port":9100,)"
          R"("paperWidth":"mm58","autoCut":true,"openDrawerOnPrint":false})");
    store(cache_keys::autoPrintReceipt, QStringLiteral("true"));
    store(cache_keys::invoicePrinterProfile,
          QStringLiteral(R"({"printer_name":"Office Laser","number_of_copies":2})"));
    PrinterSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->removeAction()->isEnabled());

    // Cancel keeps everything.
    screen->triggerRemove();
    ConfirmDialog *dialog = confirmDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->confirmButton()->text(), "Remove");
    dialog->cancelButton()->click();
    drainEvents();
    EXPECT_TRUE(stored(cache_keys::thermalPrinterConfig));

    screen->triggerRemove();
    dialog = confirmDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return message() == "Printer removed"; }))
        << message().toStdString();
    EXPECT_FALSE(stored(cache_keys::thermalPrinterConfig));
    EXPECT_FALSE(stored(cache_keys::autoPrintReceipt));
    EXPECT_TRUE(stored(cache_keys::invoicePrinterProfile)) << "the invoice printer is kept";
    EXPECT_FALSE(printer()->state().config);
    EXPECT_FALSE(container.read(autoPrintEnabledProvider));
    EXPECT_EQ(screen->connectionType(), PrinterConnectionType::network);
    EXPECT_TRUE(screen->addressField()->text().isEmpty());
    EXPECT_TRUE(screen->nameField()->text().isEmpty());
    EXPECT_EQ(screen->portField()->text(), "9100");
    EXPECT_EQ(screen->paperBox()->currentText(), "80mm (Standard)");
    EXPECT_FALSE(screen->autoPrintSwitch()->isChecked());
    EXPECT_EQ(screen->statusLine()->text(), "Choose a connection below to get started");
    EXPECT_FALSE(screen->removeAction()->isEnabled());
}

TEST_F(PrinterSettingsScreenTest, ClearInvoicePrinterGoesBackToAskEachTime)
{
    systemPrinting->printers = {{QStringLiteral("Office Laser"), true}};
    store(cache_keys::invoicePrinterProfile,
          QStringLiteral(R"({"printer_name":"Office Laser","number_of_copies":2})"));
    PrinterSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    screen->setInvoiceMode(true);
    screen->triggerRemove();
    ConfirmDialog *dialog = confirmDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->confirmButton()->text(), "Clear");
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !stored(cache_keys::invoicePrinterProfile); }));
    EXPECT_TRUE(waitUntil([&] { return screen->invoicePrinterBox()->currentIndex() == 0; }));
    EXPECT_EQ(screen->copiesBox()->currentText(), "1 copy");
    EXPECT_FALSE(screen->removeAction()->isEnabled());
}

TEST_F(PrinterSettingsScreenTest, RestaurantModeHasNoInvoicePartAndListsNoSystemPrinters)
{
    PrinterSettingsScreen *screen = showRestaurant();
    EXPECT_EQ(systemPrinting->listCalls, 0);
    EXPECT_FALSE(
        screen->findChild<QPushButton *>(QStringLiteral("printerSegmentInvoice"))->isVisible());
    EXPECT_FALSE(screen->saveButton()->isVisible());
    auto *savePrinter = screen->findChild<QPushButton *>(QStringLiteral("printerSavePrinter"));
    ASSERT_NE(savePrinter, nullptr);
    auto *cut = screen->findChild<QCheckBox *>(QStringLiteral("printerAutoCut"));
    ASSERT_NE(cut, nullptr);
    cut->setChecked(false);
    enter(screen, PrinterConnectionType::usb, QStringLiteral("USB003"));
    saveSnapshot(screen, QStringLiteral("printer_settings_restaurant"));
    savePrinter->click();
    ASSERT_TRUE(waitUntil([&] { return message() == "Printer settings saved"; }))
        << message().toStdString();
    EXPECT_TRUE(stored(cache_keys::thermalPrinterConfig)->contains(R"("autoCut":false)"));
}

TEST_F(PrinterSettingsScreenTest, OpeningNeverReplacesARunningPrinterAndSurvivesABadEntry)
{
    ThermalPrinterConfig running;
    running.name = QStringLiteral("Running");
    running.address = QStringLiteral("10.0.0.1");
    printer()->configure(running);
    store(cache_keys::thermalPrinterConfig,
          R"({"name":"Stored","connectionType":"network","address":"10.0.0.2","port":9100})");
    PrinterSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->addressField()->text(), "10.0.0.2");
    EXPECT_EQ(printer()->state().config, running);
    view.reset();

    store(cache_keys::thermalPrinterConfig, QStringLiteral(R"({"connectionType":"usb"})"));
    store(cache_keys::autoPrintReceipt, QStringLiteral("true"));
    screen = show();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(message().startsWith("Could not load printer settings: "))
        << message().toStdString();
    EXPECT_TRUE(screen->autoPrintSwitch()->isChecked()) << "the rest still loads";
}

TEST_F(PrinterSettingsScreenTest, EmbeddedInTheHubThereIsNoBackButton)
{
    router = makeAppRouter({}, {}, QStringLiteral("/backoffice/settings"));
    PrinterSettingsScreen embedded(container, *router, true, false);
    EXPECT_EQ(embedded.findChild<QToolButton *>(QStringLiteral("printerBack")), nullptr);
    PrinterSettingsScreen page(container, *router, false, false);
    EXPECT_NE(page.findChild<QToolButton *>(QStringLiteral("printerBack")), nullptr);
    EXPECT_TRUE(waitUntil([&] { return !embedded.isLoading() && !page.isLoading(); }));
}

} // namespace
