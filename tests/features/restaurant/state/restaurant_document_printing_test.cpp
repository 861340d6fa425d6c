// The restaurant's document printing as the program wires it, for a cash point of the demo
// bistro: the server's receipt rastered to the receipt printer on loopback, copies refused by a
// spooler part-way, one print at a time, the documents of an offline cash sale built on the
// device, and a receipt after payment that never holds the till.

#include "features/restaurant/state/restaurant_offline_till_fixture.h"

#include "data/local/cache_keys.h"
#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "services/printing/restaurant/restaurant_document_service.h"
#include "services/printing/system_printing.h"
#include "support/demo_routes.h"
#include "support/fake_spooler.h"
#include "support/json_fields.h"
#include "support/restaurant_state_error.h"

#include <QtCore/QBuffer>
#include <QtCore/QUuid>
#include <QtPdf/QPdfDocument>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

class DocumentPrintDialog final : public SystemPrinting {
public:
    QCoro::Task<QList<SystemPrinterInfo>> listPrinters() override { co_return {}; }
    QCoro::Task<bool> printWithDialog(QByteArray, QString jobName, ReceiptPageFormat) override
    {
        jobs << jobName;
        co_return true;
    }
    QCoro::Task<bool> printDirect(QString, QByteArray, QString, ReceiptPageFormat) override
    {
        co_return false;
    }
    QStringList jobs;
};

// The text of a PDF's first page.
QString documentPrintingPageText(const QByteArray &pdf)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    return document.pageCount() > 0 ? document.getAllText(0).text() : QString();
}

class RestaurantDocumentPrintingTest : public RestaurantOfflineTillFixture {
protected:
    RestaurantDocumentPrintingTest()
    {
        store->set(u"auth_token_restaurant"_s, QString::fromLatin1(kDemoRestaurantToken));
        store->set(u"selected_restaurant_id"_s, bistroId());
        container.overrideProvider(thermalPrinterProvider, [this](Ref &) {
            return std::make_shared<ThermalPrinterNotifier>(clock, spooler);
        });
        container.overrideProvider(systemPrintingProvider, [this](Ref &) {
            return std::static_pointer_cast<SystemPrinting>(dialog);
        });
        serveReceipt(u"O1"_s, 0ms);
    }
    ~RestaurantDocumentPrintingTest() override
    {
        workThreadPool().waitForDone();
        drainEvents();
    }

    // A one-page receipt of the 80 mm roll for `orderId`, answered after `delay`.
    void serveReceipt(const QString &orderId, std::chrono::milliseconds delay)
    {
        restaurant.on("GET", u"/api/v1/orders/"_s + orderId + u"/receipt/pdf"_s,
                      [delay](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::raw(
                                     200,
                                     demoOnePagePdf("BT /F1 12 Tf 20 360 Td (Receipt 1042) Tj ET\n",
                                                    227, 400),
                                     "application/pdf")
                              .withDelay(delay);
                      });
    }
    std::shared_ptr<RestaurantDocumentService> documents()
    {
        return container.read(restaurantDocumentServiceProvider);
    }
    QCoro::Task<bool> printReceipt(const QString &orderId = u"O1"_s,
                                   const QString &number = u"1042"_s)
    {
        return documents()->print(RestaurantDocument::receipt, orderId, number, std::nullopt, true,
                                  false);
    }
    QString refusal(QCoro::Task<bool> task)
    {
        return restaurantStateError(std::move(task), u"printed"_s);
    }
    QString loadRefusal(RestaurantDocument document, const QString &orderId)
    {
        return restaurantStateError(
            documents()->loadPdf(document, orderId, std::nullopt, u"rf-1"_s, true), u"loaded"_s);
    }
    QList<Json> journal() { return await(readRestaurantPrintJournal(database, bistroId())); }
    // The spooler's queue "Receipt" as this device's receipt printer.
    void storeSpoolerPrinter()
    {
        spooler.queues = {{"Receipt", "USB004"}};
        ThermalPrinterConfig config;
        config.name = u"Counter printer"_s;
        config.connectionType = PrinterConnectionType::usb;
        config.address = u"Receipt"_s;
        storePrinter(config);
    }

    FakeSpooler spooler;
    std::shared_ptr<DocumentPrintDialog> dialog = std::make_shared<DocumentPrintDialog>();
};

} // namespace

TEST_F(RestaurantDocumentPrintingTest, TheServersReceiptReachesTheLoopbackPrinterAsOneRasterJob)
{
    storeLoopbackPrinter(true);
    clock.setNow(QDateTime(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC));
    EXPECT_TRUE(await(printReceipt()));

    const QList<RecordedRequest> asked =
        restaurant.requests("GET", u"/api/v1/orders/O1/receipt/pdf"_s);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).query.toString(), u"reprint=true&paper_format=80mm"_s);
    ASSERT_TRUE(printer.waitForBytes(64));
    const QByteArray job = printer.receivedBytes();
    EXPECT_TRUE(job.startsWith("\x1b\x40")) << job.left(8).toHex().toStdString();
    EXPECT_TRUE(job.contains("\x1d\x76\x30")) << "the page as a raster image";
    EXPECT_EQ(drawerKicks(), 0) << "a document never opens the drawer";
    EXPECT_TRUE(dialog->jobs.isEmpty());

    const QList<Json> entries = journal();
    ASSERT_EQ(entries.size(), 1);
    const Json &entry = entries.at(0);
    EXPECT_EQ(QUuid::fromString(json::toQString(fieldOf(entry, "id"))).version(), QUuid::Random);
    const Json expected{{"order_id", "O1"},
                        {"order_number", "1042"},
                        {"document", "receipt"},
                        {"refund_id", nullptr},
                        {"reprint", true},
                        {"created_at", "2026-12-15T09:30:00.000Z"},
                        {"staff", "Fathimath"},
                        {"status", "submitted"},
                        {"destination", "Bar printer"},
                        {"copies", 1},
                        {"message", "Submitted to printer. Physical output is not confirmed."}};
    for (const auto &[key, value] : expected.items())
        EXPECT_EQ(fieldOf(entry, key), value) << key;
}

TEST_F(RestaurantDocumentPrintingTest, ASecondCopyRefusedEndsInAttentionAndFreesThePrinter)
{
    storeSpoolerPrinter();
    spooler.shortWriteAt = 2;
    await(documents()->saveProfile(u"thermal"_s, 3));
    const QString message = refusal(printReceipt());
    EXPECT_TRUE(message.startsWith(u"Windows spooler could not resolve printer \"Receipt\""_s))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(RestaurantDocumentService::outputStartedSuffix()))
        << message.toStdString();
    EXPECT_EQ(spooler.calls().filter(u"write"_s).size(), 2) << "the third copy is not sent";
    const Json entry = journal().last();
    EXPECT_EQ(fieldOf(entry, "status"), "attention");
    EXPECT_EQ(fieldOf(entry, "message"), message.toStdString());
    EXPECT_EQ(fieldOf(entry, "destination"), "Counter printer");
    EXPECT_EQ(fieldOf(entry, "copies"), 3);

    // The failure left nothing held: the next print goes out whole.
    spooler.shortWriteAt = 0;
    EXPECT_TRUE(await(printReceipt()));
    EXPECT_EQ(spooler.jobs().size(), 5);
    EXPECT_EQ(journal().size(), 2);
}

TEST_F(RestaurantDocumentPrintingTest, APrintWhileAnotherRunsIsRefusedAndJournalsNothing)
{
    storeLoopbackPrinter(false);
    auto first = printReceipt();
    EXPECT_EQ(refusal(printReceipt(u"O1"_s, u"1043"_s)), RestaurantDocumentService::busyMessage());
    EXPECT_TRUE(await(std::move(first)));
    const QList<Json> entries = journal();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(fieldOf(entries.at(0), "order_number"), "1042");
}

TEST_F(RestaurantDocumentPrintingTest, AnOfflineCashSalesDocumentsAreBuiltOnTheDevice)
{
    const RestaurantOrderModel sale = storeCollected(clock.now());
    Json kept = *record(sale.id());
    // A record whose order is neither stored locally nor kept in the record.
    Json bare = kept;
    bare.erase("order");
    storeRecord(u"ro-offline-bare"_s, bare);
    const struct {
        RestaurantDocument document;
        QString orderId;
        const char *status;
        QString outcome;
        const char *shows;
    } cases[] = {
        {RestaurantDocument::receipt, sale.id(), "synced", u"loaded"_s, "Cash (offline)"},
        {RestaurantDocument::check, sale.id(), "draft", u"loaded"_s, "UNPAID CHECK"},
        {RestaurantDocument::receipt, sale.id(), "draft",
         RestaurantDocumentService::offlineNotPrintableMessage(), nullptr},
        {RestaurantDocument::refund, sale.id(), "synced",
         RestaurantDocumentService::offlineNotPrintableMessage(), nullptr},
        {RestaurantDocument::check, u"ro-offline-bare"_s, "draft",
         RestaurantDocumentService::offlineOrderMissingMessage(), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(restaurantDocumentName(c.document).toStdString() + " " + c.status + " " +
                     c.orderId.toStdString());
        Json changed = c.orderId == sale.id() ? kept : bare;
        changed["status"] = c.status;
        storeRecord(c.orderId, changed);
        restaurant.clearRequests();
        EXPECT_EQ(loadRefusal(c.document, c.orderId), c.outcome);
        EXPECT_TRUE(restaurant.requests().isEmpty()) << "nothing is fetched for an offline sale";
        if (c.shows) {
            const QByteArray pdf =
                await(documents()->loadPdf(c.document, c.orderId, std::nullopt, {}, true));
            EXPECT_TRUE(documentPrintingPageText(pdf).contains(QString::fromLatin1(c.shows)));
        }
    }
}
