// Printing on demand: the thermal printer for roll paper, the print dialog otherwise or after
// a failed thermal print, copies held to five, and invoices on this device's invoice printer.

#include "features/settings/state/print_service_provider.h"

#include "features/auth/state/auth_provider.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

#include <deque>

using namespace kelvra;
using namespace kelvra::test;

namespace {

struct RecordedPrintJob {
    QString printer; // empty: through the dialog
    QString job;
    ReceiptPageFormat format;
};

class RecordingSystemPrinting final : public SystemPrinting {
public:
    QCoro::Task<QList<SystemPrinterInfo>> listPrinters() override
    {
        // A copy: a returned member would be moved out.
        QList<SystemPrinterInfo> listed = printers;
        co_return listed;
    }
    QCoro::Task<bool> printWithDialog(QByteArray pdf, QString jobName,
                                      ReceiptPageFormat format) override
    {
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        jobs.push_back({QString(), jobName, format});
        bool answer = true;
        if (!dialogAnswers.empty()) {
            answer = dialogAnswers.front();
            dialogAnswers.pop_front();
        }
        co_return answer;
    }
    QCoro::Task<bool> printDirect(QString printerName, QByteArray pdf, QString jobName,
                                  ReceiptPageFormat format) override
    {
        jobs.push_back({printerName, jobName, format});
        co_return directAnswer;
    }

    int dialogs() const
    {
        return static_cast<int>(std::count_if(jobs.begin(), jobs.end(),
                                              [](const auto &j) { return j.printer.isEmpty(); }));
    }

    QList<SystemPrinterInfo> printers;
    std::deque<bool> dialogAnswers;
    bool directAnswer = true;
    QList<RecordedPrintJob> jobs;
};

class FakeReceiptPrinter final : public ReceiptPrinterPort {
public:
    QCoro::Task<> ensureSettingsLoaded() override { co_return; }
    bool isConfigured() const override { return configured; }
    QCoro::Task<bool> printReceipt(ReceiptData, ReceiptResolvedBranding,
                                   ReceiptSettingsModel settings) override
    {
        printedPaper << settings.paperSize();
        co_return succeeds;
    }
    QString lastError() const override
    {
        return succeeds ? QString() : QStringLiteral("Out of paper");
    }

    bool configured = false;
    bool succeeds = true;
    QStringList printedPaper;
};

ReceiptData printServiceReceipt()
{
    return ReceiptData({.orderNumber = "#1042",
                        .date = QDateTime(QDate(2026, 3, 1), QTime(9, 30)),
                        .storeName = "Corner Shop",
                        .items = {ReceiptItem({.title = "Tea",
                                               .quantity = 1,
                                               .unitPrice = Money::fromReal(2),
                                               .lineTotal = Money::fromReal(2)})},
                        .subtotal = Money::fromReal(2),
                        .total = Money::fromReal(2),
                        .paymentMethod = "cash"});
}

class PrintServiceTest : public SessionRestoreFixture {
protected:
    PrintServiceTest()
        : session(overrideAuth(container,
                               AuthState({.status = AuthStatus::staffLoggedIn,
                                          .selectedStore = StoreModel({.id = "S1", .name = "M"}),
                                          .selectedStoreBackend = StoreBackend::retail})))
    {
        container.overrideProvider(
            systemPrintingProvider,
            [this](Ref &) -> std::shared_ptr<SystemPrinting> { return system; });
        container.overrideProvider(
            receiptPrinterPortProvider,
            [this](Ref &) -> std::shared_ptr<ReceiptPrinterPort> { return thermal; });
    }

    // The store's receipt settings as cached; no server read (offline).
    void receiptSettings(Json receipt)
    {
        await(cache().set("receipt_settings_retail_S1",
                          QString::fromUtf8(json::dump(Json{{"receipt", receipt}}))));
        container.read(connectivityServiceProvider)->setForcedOffline(true);
    }

    CacheDao &cache() { return container.read(databaseProvider)->cacheDao(); }
    PrintService &service() { return *container.read(printServiceProvider); }

    std::shared_ptr<TestAuthNotifier> session;
    std::shared_ptr<RecordingSystemPrinting> system = std::make_shared<RecordingSystemPrinting>();
    std::shared_ptr<FakeReceiptPrinter> thermal = std::make_shared<FakeReceiptPrinter>();
};

} // namespace

TEST_F(PrintServiceTest, FullPagePaperSkipsTheThermalPrinterAndOpensAnA4Dialog)
{
    thermal->configured = true;
    receiptSettings(Json{{"paper_size", "a4"}});

    EXPECT_TRUE(await(service().printReceiptAuto(printServiceReceipt())));

    EXPECT_TRUE(thermal->printedPaper.isEmpty());
    ASSERT_EQ(system->jobs.size(), 1);
    EXPECT_EQ(system->jobs[0].format, (ReceiptPageFormat{595.28, 841.89}));
}

TEST_F(PrintServiceTest, WithoutAThermalPrinterARollReceiptGoesToTheDialogOnItsRollFormat)
{
    receiptSettings(Json{{"paper_size", "80mm"}});

    EXPECT_TRUE(await(service().printReceiptAuto(printServiceReceipt())));

    ASSERT_EQ(system->jobs.size(), 1);
    EXPECT_EQ(system->jobs[0].job, "Receipt_#1042");
    EXPECT_TRUE(system->jobs[0].format.isRoll());
    EXPECT_NEAR(system->jobs[0].format.width, 80.0 * 72.0 / 25.4, 1e-9);
}

TEST_F(PrintServiceTest, AThermalPrintThatFailsFallsBackToTheDialogInTheSameCall)
{
    thermal->configured = true;
    thermal->succeeds = false;
    receiptSettings(Json{{"paper_size", "58mm"}});
    system->dialogAnswers = {false};

    EXPECT_FALSE(await(service().printReceiptAuto(printServiceReceipt())));
    EXPECT_EQ(thermal->printedPaper, QStringList{"58mm"});
    EXPECT_EQ(system->dialogs(), 1);

    thermal->succeeds = true;
    EXPECT_TRUE(await(service().printReceiptAuto(printServiceReceipt())));
    EXPECT_EQ(system->dialogs(), 1) << "a thermal success opens no dialog";
}

TEST_F(PrintServiceTest, CopiesStopAtTheFirstCancelledDialogAndAreHeldToOneToFive)
{
    struct Case {
        int copies;
        std::deque<bool> answers;
        bool printed;
        int dialogs;
    };
    for (const Case &c : {Case{3, {false}, false, 1}, Case{3, {true, false}, false, 2},
                          Case{0, {}, true, 1}, Case{9, {}, true, 5}}) {
        system->jobs.clear();
        system->dialogAnswers = c.answers;
        EXPECT_EQ(await(service().printReceiptPdf(
                      printServiceReceipt(), {},
                      ReceiptSettingsModel::fromJson(Json{{"number_of_copies", c.copies}}))),
                  c.printed)
            << c.copies;
        EXPECT_EQ(system->dialogs(), c.dialogs) << c.copies;
    }
}

TEST_F(PrintServiceTest, AnUnsupportedPaperSizeIsFalseWithoutADialog)
{
    EXPECT_FALSE(await(service().printReceiptPdf(
        printServiceReceipt(), {}, ReceiptSettingsModel::fromJson(Json{{"paper_size", "a3"}}))));
    EXPECT_TRUE(system->jobs.isEmpty());
}

TEST_F(PrintServiceTest, InvoicesGoToTheChosenPrinterAtMostFiveTimes)
{
    container.read(connectivityServiceProvider)->setForcedOffline(true);
    system->printers = {{"Office Laser", true}, {"Label", false}};
    await(cache().set("invoice_printer_profile",
                      R"({"printer_name":"Office Laser","number_of_copies":9})"));
    await(cache().set("invoice_settings", R"({"paper_size":"letter"})"));

    EXPECT_TRUE(await(service().printInvoicePdf("%PDF-1.4 invoice", "1042")));

    ASSERT_EQ(system->jobs.size(), 5);
    for (const RecordedPrintJob &job : system->jobs) {
        EXPECT_EQ(job.printer, "Office Laser");
        EXPECT_EQ(job.job, "Invoice_1042");
        EXPECT_EQ(job.format, (ReceiptPageFormat{612.0, 792.0, 72.0}));
    }
}

TEST_F(PrintServiceTest, InvoicesFallBackToTheDialog)
{
    container.read(connectivityServiceProvider)->setForcedOffline(true);
    system->printers = {{"Office Laser", true}};
    struct Case {
        const char *profile;
        const char *settings;
        bool directFails;
        int directJobs;
        double pageWidth;
    };
    // An unlisted name (letter case counts), no name, a failed direct copy, a broken profile
    // (A4 then); "LETTER" is A4.
    for (const Case &c :
         {Case{R"({"printer_name":"office laser"})", R"({"paper_size":"LETTER"})", false, 0,
               595.28},
          Case{R"({"number_of_copies":2})", R"({"paper_size":"letter"})", false, 0, 612.0},
          Case{R"({"printer_name":"Office Laser","number_of_copies":3})", "{}", true, 1, 595.28},
          Case{"not json", R"({"paper_size":"letter"})", false, 0, 595.28}}) {
        system->jobs.clear();
        system->directAnswer = !c.directFails;
        await(cache().set("invoice_printer_profile", QString::fromUtf8(c.profile)));
        await(cache().set("invoice_settings", QString::fromUtf8(c.settings)));

        EXPECT_TRUE(await(service().printInvoicePdf("%PDF-1.4 invoice", "1042"))) << c.profile;

        ASSERT_EQ(system->jobs.size(), c.directJobs + 1) << c.profile;
        EXPECT_EQ(system->dialogs(), 1) << c.profile;
        EXPECT_EQ(system->jobs.back().job, "Invoice_1042");
        EXPECT_EQ(system->jobs.back().format.width, c.pageWidth) << c.profile;
    }
}
