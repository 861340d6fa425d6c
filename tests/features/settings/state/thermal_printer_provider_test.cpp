#include "features/settings/state/thermal_printer_provider.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/fake_spooler.h"
#include "support/raw_tcp_fake.h"

#include <QtCore/QTemporaryDir>

#include <future>

#include <QtNetwork/QHostAddress>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kelvra {
namespace {

using test::await;
using test::FakeClock;
using test::FakeSpooler;
using test::RawTcpFake;

ReceiptData thermalReceiptSample(int lines = 3)
{
    ReceiptData::Fields fields;
    fields.orderNumber = QStringLiteral("#1042");
    fields.date = QDateTime(QDate(2025, 1, 1), QTime(12, 30));
    fields.storeName = QStringLiteral("Kelvra Corner Shop");
    for (int i = 0; i < lines; ++i) {
        ReceiptItem::Fields item;
        item.title = QStringLiteral("Item %1").arg(i + 1);
        item.quantity = 1;
        item.unitPrice = Money::fromReal(10);
        item.lineTotal = Money::fromReal(10);
        fields.items.append(ReceiptItem(item));
    }
    fields.subtotal = Money::fromReal(30);
    fields.total = Money::fromReal(30);
    fields.paymentMethod = QStringLiteral("cash");
    fields.amountPaid = Money::fromReal(30);
    fields.currency = QStringLiteral("MVR");
    return ReceiptData(fields);
}

ReceiptSettingsModel thermalSettings(Json overrides)
{
    Json json = {{"show_logo", false}};
    json.update(overrides);
    return ReceiptSettingsModel::fromJson(json);
}

ThermalPrinterConfig networkPrinterAt(quint16 port)
{
    ThermalPrinterConfig config;
    config.name = QStringLiteral("Front");
    config.address = QStringLiteral("127.0.0.1");
    config.port = port;
    return config;
}

ThermalPrinterConfig usbPrinterAt(QString address)
{
    ThermalPrinterConfig config;
    config.name = QStringLiteral("Front");
    config.connectionType = PrinterConnectionType::usb;
    config.address = std::move(address);
    return config;
}

class ThermalPrinterTest : public ::testing::Test {
protected:
    FakeClock clock;
    FakeSpooler spooler;
    ThermalPrinterNotifier printer{clock, spooler};
};

TEST(ThermalPrinterConfigTest, ReadsDefaultsAndRefusesWrongKinds)
{
    const ThermalPrinterConfig config =
        ThermalPrinterConfig::fromJson({{"name", "Front"}, {"connectionType", "serial"}});
    EXPECT_EQ(config.connectionType, PrinterConnectionType::network);
    EXPECT_EQ(config.port, 9100);
    EXPECT_EQ(config.paperWidth, PaperWidth::mm80);
    EXPECT_TRUE(config.autoCut);
    EXPECT_FALSE(config.openDrawerOnPrint);
    EXPECT_EQ(config.toJson().dump(),
              R"({"name":"Front","connectionType":"network","address":null,"port":9100,)"
              R"("paperWidth":"mm80","autoCut":true,"openDrawerOnPrint":false})");
    EXPECT_EQ(ThermalPrinterConfig::fromJson(usbPrinterAt("USB001").toJson()),
              usbPrinterAt("USB001"));
    for (const Json &bad : {Json{{"port", 9100}}, Json{{"name", "F"}, {"port", "9100"}},
                            Json{{"name", "F"}, {"autoCut", "true"}}, Json{{"name", 3}}})
        EXPECT_THROW(ThermalPrinterConfig::fromJson(bad), std::invalid_argument) << bad.dump();
}

TEST_F(ThermalPrinterTest, CopiesAreIdenticalJobsOnTheOneKeptConnection)
{
    struct Case {
        int copies;
        int jobs;
    };
    for (const Case c : {Case{3, 3}, Case{0, 1}, Case{9, 5}}) {
        RawTcpFake peer;
        peer.hang();
        printer.configure(networkPrinterAt(peer.port()));
        ASSERT_TRUE(await(printer.printReceipt(thermalReceiptSample(), {},
                                               thermalSettings({{"number_of_copies", c.copies}}))))
            << printer.state().error.value_or(QString()).toStdString();
        EXPECT_EQ(printer.state().status, PrinterStatus::connected);
        EXPECT_TRUE(printer.state().lastPrintTime.has_value());
        // A second job reuses the connection.
        ASSERT_TRUE(await(printer.openCashDrawer()));
        const QByteArray drawer = EscPosGenerator().openCashDrawer();
        ASSERT_TRUE(test::waitUntil([&] { return peer.receivedBytes().endsWith(drawer); }));
        EXPECT_EQ(peer.connectionCount(), 1);
        const QByteArray all = peer.receivedBytes(0).chopped(drawer.size());
        ASSERT_EQ(all.size() % c.jobs, 0);
        const QByteArray job = all.left(all.size() / c.jobs);
        EXPECT_TRUE(job.startsWith(QByteArray::fromHex("1b401b61011d763000")));
        EXPECT_EQ(all, job.repeated(c.jobs)) << c.copies;
    }
}

TEST_F(ThermalPrinterTest, AFailedCopyStopsTheRest)
{
    spooler.queues = {{"Receipt", "USB004"}};
    spooler.shortWriteAt = 2;
    printer.configure(usbPrinterAt(QStringLiteral("Receipt")));
    EXPECT_FALSE(await(printer.printReceipt(thermalReceiptSample(), {},
                                            thermalSettings({{"number_of_copies", 3}}))));
    EXPECT_EQ(spooler.calls().filter(QStringLiteral("write")).size(), 2);
    EXPECT_EQ(printer.state().status, PrinterStatus::error);
    EXPECT_TRUE(printer.state().error->startsWith(u"Windows spooler could not resolve printer"));
}

TEST_F(ThermalPrinterTest, AnA4ReceiptIsRefusedBeforeAnyByte)
{
    RawTcpFake peer;
    peer.hang();
    printer.configure(networkPrinterAt(peer.port()));
    EXPECT_FALSE(await(
        printer.printReceipt(thermalReceiptSample(), {}, thermalSettings({{"paper_size", "a4"}}))));
    EXPECT_EQ(printer.state().status, PrinterStatus::error);
    EXPECT_EQ(printer.state().error,
              QStringLiteral("Receipt paper size is a4, but this thermal printer uses 80mm. Select "
                             "a receipt roll size for direct printing, or use system printing for "
                             "A4/Letter."));
    test::drainEvents();
    EXPECT_EQ(peer.connectionCount(), 0);
}

TEST_F(ThermalPrinterTest, TheDrawerReconnectsAfterThePrinterDroppedTheConnection)
{
    auto peer = std::make_unique<RawTcpFake>();
    const quint16 port = peer->port();
    peer->hang();
    printer.configure(networkPrinterAt(port));
    ASSERT_TRUE(await(printer.connect()));
    ASSERT_TRUE(peer->waitForConnections(1));
    peer.reset(); // the printer restarts
    ASSERT_TRUE(
        test::waitUntil([&] { return printer.state().status == PrinterStatus::disconnected; }));
    RawTcpFake restarted(port);
    restarted.hang();
    ASSERT_TRUE(await(printer.openCashDrawer()));
    ASSERT_TRUE(restarted.waitForBytes(10));
    EXPECT_EQ(restarted.receivedBytes(), EscPosGenerator().openCashDrawer());
    EXPECT_EQ(restarted.receivedBytes().size(), 10);
}

TEST_F(ThermalPrinterTest, TheTestPageSaysTheConnectionWorks)
{
    RawTcpFake peer;
    peer.hang();
    printer.configure(networkPrinterAt(peer.port()));
    ASSERT_TRUE(await(printer.printTestPage()));
    ASSERT_TRUE(test::waitUntil([&] { return peer.receivedBytes().contains("Connection: OK"); }));
    EXPECT_TRUE(peer.receivedBytes().contains("Printer Test"));
    EXPECT_TRUE(peer.receivedBytes().contains("2026-12-15 09:00:00"));
}

TEST_F(ThermalPrinterTest, WithoutConfigurationNothingIsAttempted)
{
    EXPECT_FALSE(await(printer.printTestPage()));
    EXPECT_EQ(printer.state().error, QStringLiteral("Printer not configured"));
    EXPECT_FALSE(await(printer.printRaw("abc")));
    EXPECT_FALSE(await(printer.openCashDrawer()));
    printer.configure(usbPrinterAt(QStringLiteral("Receipt")));
    await(printer.clearConfig());
    EXPECT_EQ(printer.state(), ThermalPrinterState{});
    EXPECT_FALSE(printer.isConfigured());
}

// A peer whose receive window stays shut: accepted by the kernel, never read.
class ThermalSilentPeer {
public:
    ThermalSilentPeer()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int small = 1024;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_fd, 1);
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~ThermalSilentPeer() { ::close(m_fd); }
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
};

TEST_F(ThermalPrinterTest, APeerThatNeverReadsFailsTheJobAfterTenSeconds)
{
    ThermalSilentPeer peer;
    printer.configure(networkPrinterAt(peer.port()));
    ASSERT_TRUE(await(printer.connect()));
    auto printing = printer.printReceipt(thermalReceiptSample(400), {},
                                         thermalSettings({{"number_of_copies", 5}}));
    // Layout and raster run on the pool; then the write waits on the clock.
    ASSERT_TRUE(test::waitUntil([&] { return clock.pendingCount() == 1; }));
    test::drainEvents();
    clock.advance(std::chrono::milliseconds(9999));
    test::drainEvents();
    EXPECT_EQ(clock.pendingCount(), 1);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(await(std::move(printing)));
    EXPECT_EQ(printer.state().error, QStringLiteral("Network send failed: write timed out"));
    EXPECT_EQ(printer.state().status, PrinterStatus::error);
}

TEST_F(ThermalPrinterTest, UsbTargetsThatAreNoPortNeverReachADevice)
{
    spooler.queues = {{"Comandas", "USB001"}, {"Receipt", "USB003, USB004"}};
    struct Case {
        QString address;
        QStringList deviceCalls;
        bool printed;
    };
    const Case cases[] = {
        {QStringLiteral("Comandas"), {}, true},
        {QStringLiteral(" usb004 "), {}, true},
        {QStringLiteral("usb009"), {QStringLiteral("device \\\\.\\usb009")}, true},
        {QStringLiteral("\\\\.\\C:\\x"), {}, false},
        {QStringLiteral("COM1\\..\\x"), {}, false},
    };
    for (const Case &c : cases) {
        FakeSpooler fake;
        fake.queues = spooler.queues;
        ThermalPrinterNotifier usb(clock, fake);
        usb.configure(usbPrinterAt(c.address));
        EXPECT_EQ(await(usb.printRaw("abc")), c.printed) << c.address.toStdString();
        EXPECT_EQ(fake.calls().filter(QStringLiteral("device")), c.deviceCalls);
        if (!c.printed) {
            EXPECT_EQ(usb.state().error,
                      "Windows spooler could not resolve printer \"" + c.address +
                          "\". Use an installed printer name or USB port like USB004.");
        }
    }
}

TEST_F(ThermalPrinterTest, AHangingSpoolerIsGivenUpAfterFifteenSeconds)
{
    std::promise<void> release;
    spooler.writeGate = release.get_future().share();
    spooler.queues = {{"Receipt", "USB004"}};
    printer.configure(usbPrinterAt(QStringLiteral("Receipt")));
    auto printing = printer.printRaw("abc");
    ASSERT_TRUE(
        test::waitUntil([&] { return spooler.calls().contains(QStringLiteral("write 3")); }));
    clock.advance(std::chrono::milliseconds(14999));
    test::drainEvents();
    EXPECT_EQ(clock.pendingCount(), 1);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(await(std::move(printing)));
    EXPECT_EQ(printer.state().error, QStringLiteral("USB print failed: timed out"));
    release.set_value();
    workThreadPool().waitForDone();
    test::drainEvents();
}

TEST_F(ThermalPrinterTest, BluetoothNeedsAPairedAddressAndThenFailsOnThisPlatform)
{
    ThermalPrinterConfig config = networkPrinterAt(0);
    config.connectionType = PrinterConnectionType::bluetooth;
    config.address = QStringLiteral("00:11:22:33:44");
    printer.configure(config);
    EXPECT_FALSE(await(printer.connect()));
    EXPECT_EQ(printer.state().status, PrinterStatus::error);
    EXPECT_TRUE(printer.state().error->contains(u"Select a paired Bluetooth printer first."));
    config.address = QStringLiteral("00:11:22:33:44:55");
    printer.configure(config);
    EXPECT_FALSE(await(printer.connect()));
    EXPECT_TRUE(printer.state().error->contains(u"supported on Android only."));
}

} // namespace
} // namespace kelvra

namespace kelvra {
namespace {

TEST(PrinterSettingsInitTest, StartUpReadsTheStoredPrinterAndSwitch)
{
    struct Case {
        std::optional<QString> config;
        std::optional<QString> autoPrint;
        bool configured;
        bool autoPrintEnabled;
    };
    const QString stored =
        QString::fromStdString(usbPrinterAt(QStringLiteral("USB001")).toJson().dump());
    const Case cases[] = {
        {stored, QStringLiteral("true"), true, true},
        {QStringLiteral(R"({"name":"Front","port":"9100"})"), QStringLiteral("yes"), false, false},
        {std::nullopt, std::nullopt, false, false},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        ProviderContainer container;
        const QString path = dir.filePath("kelvra_pos.sqlite");
        container.overrideProvider(databaseProvider, [path](Ref &ref) {
            auto database = std::make_shared<AppDatabase>(path);
            ref.onDispose([database] { database->close(); });
            return database;
        });
        CacheDao &cache = container.read(databaseProvider)->cacheDao();
        if (c.config)
            await(cache.set(cache_keys::thermalPrinterConfig, *c.config));
        if (c.autoPrint)
            await(cache.set(cache_keys::autoPrintReceipt, *c.autoPrint));
        // The print service's port waits for the restore before it answers.
        ThermalReceiptPrinterPort port(container);
        await(port.ensureSettingsLoaded());
        EXPECT_TRUE(container.read(printerSettingsInitProvider).hasValue());
        EXPECT_EQ(port.isConfigured(), c.configured);
        const auto printer = container.notifier(thermalPrinterProvider);
        EXPECT_EQ(printer->isConfigured(), c.configured);
        if (c.configured) {
            EXPECT_EQ(printer->state().config, usbPrinterAt(QStringLiteral("USB001")));
        }
        EXPECT_EQ(container.read(autoPrintEnabledProvider), c.autoPrintEnabled);
    }
}

} // namespace
} // namespace kelvra
