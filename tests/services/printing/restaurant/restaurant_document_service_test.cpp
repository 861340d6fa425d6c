// The restaurant's order documents over the loopback restaurant fake, a real database file and a
// recording print dialog: the guest check printed in the saved number of copies, the refusals
// and failures as the journal keeps them, the choice between the receipt printer and the
// dialog, the profile's checks, the journal's bound, and a receipt printer driver that never
// answers being given up on the clock.

#include "services/printing/restaurant/restaurant_document_service.h"

#include "data/api/restaurant/restaurant_order_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/async/shared_result.h"
#include "services/printing/system_printing.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/restaurant_state_error.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class RecordingPrintDialog final : public SystemPrinting {
public:
    QCoro::Task<QList<SystemPrinterInfo>> listPrinters() override { co_return {}; }
    QCoro::Task<bool> printWithDialog(QByteArray pdf, QString jobName,
                                      ReceiptPageFormat format) override
    {
        jobs << jobName;
        pdfs << pdf;
        formats << format;
        co_return accept;
    }
    QCoro::Task<bool> printDirect(QString, QByteArray, QString, ReceiptPageFormat) override
    {
        co_return false;
    }

    QStringList jobs;
    QList<QByteArray> pdfs;
    QList<ReceiptPageFormat> formats;
    bool accept = true;
};

// A receipt printer whose driver takes the bytes and never says whether they went out, until
// the test lets it.
class StuckDriverPrinter final : public RestaurantDocumentPrinter {
public:
    QCoro::Task<> ensureSettingsLoaded() override { co_return; }
    std::optional<ThermalPrinterConfig> configuration() const override { return config; }
    QCoro::Task<bool> printRaw(QByteArray bytes) override
    {
        received << bytes;
        const auto waiting = answer;
        co_return co_await waiting->wait();
    }
    QString lastError() const override { return {}; }

    std::optional<ThermalPrinterConfig> config;
    std::shared_ptr<SharedResult<bool>> answer = std::make_shared<SharedResult<bool>>();
    QList<QByteArray> received;
};

class RestaurantDocumentServiceTest : public BackendSessionFixture {
protected:
    RestaurantDocumentServiceTest()
    {
        database->setClock(clock);
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        restaurant.onJson("GET", u"/api/v1/orders/O1/check"_s, Json{{"data", {{"id", "C1"}}}});
        restaurant.on("GET", u"/api/v1/orders/O1/checks/C1/pdf"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          if (switchRestaurantOnDownload)
                              restaurantId = u"22"_s;
                          return FakeResponse::raw(200, "%PDF-1.4 check", "application/pdf");
                      });
        documents = makeDocuments(nullptr);
    }
    ~RestaurantDocumentServiceTest() override { database->close(); }

    std::shared_ptr<RestaurantServerDocuments>
    makeDocuments(std::shared_ptr<RestaurantDocumentPrinter> printer)
    {
        RestaurantDocumentSetup setup;
        const auto api = std::make_shared<RestaurantOrderApi>(restaurantClient());
        setup.api = [api] { return api; };
        setup.printing = dialog;
        setup.database = database;
        setup.restaurantId = [this] { return restaurantId; };
        setup.staffName = [] { return u"Mariyam"_s; };
        setup.printer = std::move(printer);
        setup.clock = &clock;
        return std::make_shared<RestaurantServerDocuments>(std::move(setup));
    }
    void saveProfile(Json profile)
    {
        await(database->cacheDao().set(cache_keys::restaurantPrintProfile(u"21"_s),
                                       QString::fromUtf8(json::dump(profile))));
    }
    QString refusal(QCoro::Task<bool> task)
    {
        return restaurantStateError(std::move(task), u"printed"_s);
    }
    QCoro::Task<bool> printCheck(bool system = false)
    {
        return documents->print(RestaurantDocument::check, u"O1"_s, u"B-7"_s, std::nullopt, true,
                                system);
    }
    QList<Json> journal() { return await(readRestaurantPrintJournal(database, u"21"_s)); }
    QStringList pdfQueries() const
    {
        QStringList queries;
        for (const RecordedRequest &request : restaurant.requests())
            if (request.path.endsWith(u"/pdf"_s))
                queries << request.query.toString();
        return queries;
    }
    static ThermalPrinterConfig frontPrinter()
    {
        ThermalPrinterConfig config;
        config.name = u"Front"_s;
        config.paperWidth = PaperWidth::mm58;
        return config;
    }

    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(folder.filePath(u"documents.sqlite"_s));
    std::shared_ptr<RecordingPrintDialog> dialog = std::make_shared<RecordingPrintDialog>();
    std::optional<QString> restaurantId = u"21"_s;
    bool switchRestaurantOnDownload = false;
    std::shared_ptr<RestaurantServerDocuments> documents;
};

Json journalEntryNumbered(int n)
{
    return Json{{"id", "e" + std::to_string(n)}, {"status", "submitted"}};
}

} // namespace

TEST_F(RestaurantDocumentServiceTest, TheCheckPrintsInTheSavedNumberOfCopies)
{
    EXPECT_EQ(await(documents->profile()), (Json{{"destination", "thermal"}, {"copies", 1}}));
    saveProfile(Json{{"destination", "system"}, {"copies", 2}});
    EXPECT_TRUE(await(printCheck()));
    EXPECT_EQ(dialog->jobs, (QStringList{u"check_B-7"_s, u"check_B-7"_s}));
    EXPECT_EQ(dialog->pdfs.first(), "%PDF-1.4 check");
    ASSERT_EQ(dialog->formats.size(), 2);
    EXPECT_EQ(dialog->formats.first().width, 595.0) << "A4";
    EXPECT_NEAR(dialog->formats.first().margin, 56.69, 0.01) << "2 cm";

    // A cancelled dialog stops the run.
    dialog->jobs.clear();
    dialog->accept = false;
    EXPECT_FALSE(await(printCheck()));
    EXPECT_EQ(dialog->jobs.size(), 1);

    const QList<Json> entries = journal();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(fieldOf(entries.at(0), "status"), "submitted");
    EXPECT_EQ(fieldOf(entries.at(0), "message"),
              "Submitted to printer. Physical output is not confirmed.");
    EXPECT_EQ(fieldOf(entries.at(0), "copies"), 2);
    EXPECT_EQ(fieldOf(entries.at(1), "status"), "cancelled");
    EXPECT_EQ(fieldOf(entries.at(1), "message"),
              "Print dialog cancelled or rejected. Check output before retrying.");
    EXPECT_EQ(await(documents->history()).first(), entries.at(1)) << "newest first";
}

TEST_F(RestaurantDocumentServiceTest, RefusalsComeBeforeAnyOutput)
{
    for (const Json &copies : {Json(0), Json(6), Json(1.5), Json(2.0), Json("2")}) {
        SCOPED_TRACE(copies.dump());
        saveProfile(Json{{"destination", "system"}, {"copies", copies}});
        EXPECT_EQ(refusal(printCheck()), RestaurantDocumentService::badCopiesMessage());
    }
    saveProfile(Json{{"destination", "system"}, {"copies", 1}});

    switchRestaurantOnDownload = true;
    EXPECT_EQ(refusal(printCheck()), RestaurantDocumentService::restaurantChangedMessage());
    restaurantId.reset();
    restaurant.clearRequests();
    EXPECT_EQ(refusal(printCheck()), RestaurantDocumentService::noRestaurantMessage());
    EXPECT_TRUE(restaurant.requests().isEmpty());
    EXPECT_TRUE(dialog->jobs.isEmpty());

    // Each refusal after the start is journalled as failed: nothing had been handed over.
    restaurantId = u"21"_s;
    const QList<Json> entries = journal();
    ASSERT_EQ(entries.size(), 6);
    for (const Json &entry : entries)
        EXPECT_EQ(fieldOf(entry, "status"), "failed");
    EXPECT_EQ(fieldOf(entries.last(), "message"),
              RestaurantDocumentService::restaurantChangedMessage().toStdString());
    EXPECT_FALSE(entries.last().contains("destination"));

    // One print at a time: a second one while the first waits for the document is refused.
    switchRestaurantOnDownload = false;
    auto first = printCheck();
    EXPECT_EQ(refusal(printCheck()), RestaurantDocumentService::busyMessage());
    EXPECT_TRUE(await(std::move(first)));
    EXPECT_TRUE(dialog->jobs.size() == 1);
    EXPECT_EQ(journal().size(), 7) << "the refused second print journals nothing";
}

TEST_F(RestaurantDocumentServiceTest, TheReceiptPrinterIsUsedOnlyWhenThereIsOneAndNotOverridden)
{
    const auto printer = std::make_shared<StuckDriverPrinter>();
    documents = makeDocuments(printer);
    saveProfile(Json{{"destination", "thermal"}, {"copies", 1}});
    const struct {
        const char *name;
        bool configured;
        bool system;
    } cases[] = {
        {"a thermal profile without a receipt printer", false, false},
        {"the dialog asked for over a configured printer", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        printer->config = c.configured ? std::optional(frontPrinter()) : std::nullopt;
        restaurant.clearRequests();
        dialog->jobs.clear();
        EXPECT_TRUE(await(printCheck(c.system)));
        EXPECT_EQ(dialog->jobs.size(), 1);
        EXPECT_TRUE(printer->received.isEmpty());
        EXPECT_EQ(pdfQueries(), QStringList{QString()}) << "no paper format for the dialog";
        EXPECT_EQ(journal().last()["destination"], "System print dialog");
    }
}

TEST_F(RestaurantDocumentServiceTest, AReceiptPrinterThatNeverAnswersIsGivenUpAfterThirtySeconds)
{
    const auto printer = std::make_shared<StuckDriverPrinter>();
    printer->config = frontPrinter();
    documents = makeDocuments(printer);
    saveProfile(Json{{"destination", "thermal"}, {"copies", 2}});
    restaurant.on("GET", u"/api/v1/orders/O1/checks/C1/pdf"_s,
                  [](const RecordedRequest &request, const RouteParams &) {
                      EXPECT_EQ(request.queryValue("paper_format"), u"58mm"_s);
                      return FakeResponse::raw(
                          200,
                          demoOnePagePdf("BT /F1 9 Tf 12 280 Td (Check B-7) Tj ET\n", 164, 300),
                          "application/pdf");
                  });
    auto printing = printCheck();
    ASSERT_TRUE(waitUntil([&] { return !printer->received.isEmpty(); }));
    EXPECT_TRUE(printer->received.first().startsWith("\x1b\x40"));
    clock.advance(RestaurantServerDocuments::kPrinterTransferLimit - std::chrono::milliseconds(1));
    drainEvents();
    EXPECT_TRUE(documents->isPrinting());
    clock.advance(std::chrono::milliseconds(1));
    const QString expected = u"The receipt printer did not answer in time."_s +
                             RestaurantDocumentService::outputStartedSuffix();
    EXPECT_EQ(refusal(std::move(printing)), expected);
    EXPECT_FALSE(documents->isPrinting()) << "the till can print again";
    EXPECT_EQ(printer->received.size(), 1) << "no second copy after an unknown first";
    const Json entry = journal().last();
    EXPECT_EQ(fieldOf(entry, "status"), "attention");
    EXPECT_EQ(fieldOf(entry, "message"), expected.toStdString());
    EXPECT_EQ(fieldOf(entry, "destination"), "Front");
    printer->answer->setValue(true);
    drainEvents();
}

TEST_F(RestaurantDocumentServiceTest, AProfileIsStoredOnlyWhenItsDestinationAndCopiesAreValid)
{
    await(documents->saveProfile(u"system"_s, 3));
    EXPECT_EQ(await(documents->profile()), (Json{{"destination", "system"}, {"copies", 3}}));
    const struct {
        QString destination;
        int copies;
    } refused[] = {{u"thermal"_s, 0}, {u"system"_s, 6}, {u"printer"_s, 1}, {QString(), 2}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.destination.toStdString() + " " + std::to_string(c.copies));
        try {
            await(documents->saveProfile(c.destination, c.copies));
            ADD_FAILURE() << "stored";
        } catch (const std::invalid_argument &error) {
            EXPECT_EQ(QString::fromUtf8(error.what()),
                      RestaurantDocumentService::badProfileMessage());
        }
        EXPECT_EQ(await(documents->profile()), (Json{{"destination", "system"}, {"copies", 3}}));
    }
    // A stored value that is no object is no profile.
    saveProfile(Json::array({1}));
    EXPECT_THROW(await(documents->profile()), FormatException);
}

TEST(RestaurantPrintJournalTest, KeepsTheNewest100AndMovesAnUpdatedEntryToTheEnd)
{
    QTemporaryDir folder;
    const auto database = std::make_shared<AppDatabase>(folder.filePath(u"journal.sqlite"_s));
    Json full = Json::array();
    for (int n = 0; n < 100; ++n)
        full.push_back(journalEntryNumbered(n));
    await(database->cacheDao().set(cache_keys::restaurantPrintJobs(u"21"_s),
                                   QString::fromUtf8(json::dump(full))));

    await(saveRestaurantPrintJournalEntry(database, u"21"_s, journalEntryNumbered(100)));
    QList<Json> entries = await(readRestaurantPrintJournal(database, u"21"_s));
    ASSERT_EQ(entries.size(), 100);
    EXPECT_EQ(entries.first()["id"], "e1") << "the oldest went";
    EXPECT_EQ(entries.last()["id"], "e100");

    Json updated = journalEntryNumbered(50);
    updated["status"] = "attention";
    await(saveRestaurantPrintJournalEntry(database, u"21"_s, updated));
    entries = await(readRestaurantPrintJournal(database, u"21"_s));
    ASSERT_EQ(entries.size(), 100);
    EXPECT_EQ(entries.last(), updated);
    EXPECT_EQ(entries.first()["id"], "e1") << "an update drops nothing";
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const Json &e) { return fieldOf(e, "id") == "e50"; }),
              1);
    EXPECT_TRUE(await(readRestaurantPrintJournal(database, u"22"_s)).isEmpty())
        << "each restaurant has its own";

    for (const char *stored : {"{\"id\":\"x\"}", "[1,2]", "not json"}) {
        SCOPED_TRACE(stored);
        await(database->cacheDao().set(cache_keys::restaurantPrintJobs(u"23"_s),
                                       QString::fromUtf8(stored)));
        EXPECT_THROW(
            await(saveRestaurantPrintJournalEntry(database, u"23"_s, journalEntryNumbered(1))),
            FormatException);
    }
    database->close();
}

TEST(RestaurantDocumentFileNameTest, EachDocumentKeepsItsWordAndACleanNumber)
{
    const struct {
        RestaurantDocument document;
        QString number;
        QString name;
    } cases[] = {
        {RestaurantDocument::receipt, u"1042"_s, u"receipt_1042.pdf"_s},
        {RestaurantDocument::refund, u"R-7"_s, u"refund_R-7.pdf"_s},
        {RestaurantDocument::receipt, u"..\\..\\evil"_s, u"receipt_evil.pdf"_s},
        {RestaurantDocument::check, QString(80, u'9'), u"check_"_s + QString(64, u'9') + u".pdf"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(restaurantDocumentFileName(c.document, c.number), c.name);
    for (const RestaurantDocument document :
         {RestaurantDocument::check, RestaurantDocument::receipt, RestaurantDocument::refund})
        EXPECT_EQ(restaurantDocumentFromName(restaurantDocumentName(document)), document);
    EXPECT_FALSE(restaurantDocumentFromName(u"invoice"_s));
}
