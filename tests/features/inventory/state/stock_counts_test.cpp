// Stock counts over loopback: how counts read, the count and reversal bodies, what each makes
// read again, the count sheet calls, the list exports, and the demo store's counts.

#include "data/api/endpoints/inventory_api_provider.h"
#include "data/api/endpoints/listing_export_api.h"
#include "data/api/http_connection.h"
#include "data/api/uncertain_outcome.h"
#include "data/models/location_model.h"
#include "data/models/record_format_exception.h"
#include "features/inventory/state/inventory_module_provider.h"
#include "features/inventory/state/location_inventory_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/subscription.h"
#include "services/connectivity_service.h"
#include "session/selected_location_notifier.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

QString countFailureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const AppException &error) {
        return error.message();
    } catch (...) {
    }
    return {};
}

TEST(StockCountRecordsTest, FiguresAreNumbersOnlyAndEqualFiltersHashAlike)
{
    const Json base{{"count_id", "C1"}, {"location_id", "L1"}};
    Json summary = base;
    summary["line_count"] = 3.0;
    summary["net_variance"] = 2.5;
    const StockCountSummary read = StockCountSummary::fromJson(summary);
    EXPECT_EQ(read.lineCount(), 3);
    EXPECT_EQ(read.netVariance(), 2.5);
    EXPECT_EQ(read.reversedLines(), 0);
    summary["line_count"] = "3";
    EXPECT_THROW(StockCountSummary::fromJson(summary), RecordFormatException);

    const StockCountDetailLine line = StockCountDetailLine::fromJson(Json{{"variant_id", "V1"}});
    EXPECT_FALSE(line.adjustmentId().has_value());
    EXPECT_FALSE(line.reversed());

    // The page size never tells pages apart, so equal filters must land in one hash bucket.
    const CountsFilter first{u"L1"_s, 2, 25};
    const CountsFilter sized{u"L1"_s, 2, 50};
    EXPECT_EQ(first, sized);
    EXPECT_EQ(qHash(first), qHash(sized));
    EXPECT_NE(first, (CountsFilter{u"L1"_s, 3}));

    EXPECT_TRUE(StockCountReversalResult::fromJson(base).items().isEmpty());
    EXPECT_EQ(
        StockCountPrefill::fromReversal(StockCountReversalResult::fromJson(base)).locationName,
        u"the counted location"_s);
}

TEST(StockCountImportRecordsTest, PreviewsReadLooselyAndLabelTheirIssues)
{
    const StockCountImportPreview bare = StockCountImportPreview::fromJson(Json{{"format", ""}});
    EXPECT_EQ(bare.format(), u"generic"_s);
    EXPECT_FALSE(bare.isInventoryExport());
    EXPECT_EQ(bare.rowCount(), 0);

    const StockCountImportPreview preview = StockCountImportPreview::fromJson(
        Json{{"summary", {{"rows", "12"}, {"errors", "twelve"}}},
             {"lines",
              Json::array(
                  {Json{{"variant_id", 7}, {"sku", "A-1"}, {"stock_changed", "true"}},
                   Json{{"variant_id", "V2"}, {"edited", false}, {"batch_status", "required"}}})}});
    EXPECT_EQ(preview.rowCount(), 12);
    EXPECT_EQ(preview.errorRowCount(), 0);
    ASSERT_EQ(preview.lines().size(), 2);
    EXPECT_EQ(preview.lines()[0].variantId(), u"7"_s);
    EXPECT_EQ(preview.lines()[0].title(), u"A-1"_s);
    EXPECT_TRUE(preview.lines()[0].edited());
    EXPECT_FALSE(preview.lines()[0].stockChanged());
    EXPECT_FALSE(preview.lines()[0].needsBatchOnSubmit());
    EXPECT_FALSE(preview.lines()[1].edited());
    EXPECT_TRUE(preview.lines()[1].needsBatchOnSubmit());
    EXPECT_THROW(StockCountImportPreview::fromJson(Json{{"errors", Json::array({"Row 3"})}}),
                 RecordFormatException);

    const struct {
        Json issue;
        QString label;
    } labels[] = {
        {Json{{"row", 12}, {"reference", "A-1"}}, u"Row 12 · A-1"_s},
        {Json{{"reference", "A-1"}}, u"A-1"_s},
        // The server's text as it came, for a label that shows it as plain text.
        {Json{{"row", 3}, {"reference", "<b>A&1</b>"}}, u"Row 3 · <b>A&1</b>"_s},
        {Json{{"row", "x"}}, QString()},
        {Json::object(), QString()},
    };
    for (const auto &c : labels)
        EXPECT_EQ(StockCountImportIssue::fromJson(c.issue).label(), c.label) << c.issue.dump();
}

class StockCountCallsTest : public BackendSessionFixture {
protected:
    StockCountCallsTest()
    {
        store->set(u"auth_token_retail"_s, u"t"_s);
        store->set(u"store_id"_s, u"7"_s);
        store->set(u"user_id"_s, u"u1"_s);
    }

    template<class P> auto settled(const P &entry)
    {
        waitUntil([&] { return !container.read(entry).isLoading(); });
        return container.read(entry);
    }
};

TEST_F(StockCountCallsTest, ACountSendsNullsAndAFailureKeepsItsKeyWhenUncertain)
{
    const QString path = u"/api/v1/inventory/counts"_s;
    const Json answer{{"data", {{"count_id", "C9"}, {"location_id", "L1"}, {"total_lines", 1}}}};
    retail.onSequence("POST", path,
                      {FakeResponse::json(503, Json{{"message", "Busy"}}),
                       FakeResponse::json(201, answer), FakeResponse::json(201, Json::object())});
    const auto controller = container.notifier(stockCountControllerProvider);
    const auto watching = container.listen(stockCountControllerProvider, [](auto, auto) {});
    const StockCountAction action = newStockCountAction(StockCountRequest(
        {.locationId = u"L1"_s,
         .items = {StockCountLineRequest({.variantId = u"V1"_s, .countedQuantity = 4.5})}}));
    EXPECT_TRUE(isUncertainOutcome(failureOf(controller->submit(action))));
    EXPECT_TRUE(isUncertainOutcome(controller->state().error));
    EXPECT_EQ(await(controller->submit(action)).countId(), u"C9"_s);
    const QList<RecordedRequest> sent = retail.requests("POST", path);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].header("idempotency-key"), sent[0].header("idempotency-key"));
    EXPECT_EQ(sent[1].body, R"({"location_id":"L1","notes":null,"items":[{"variant_id":"V1",)"
                            R"("counted_quantity":4.5,"expected_on_hand":null,"batch_id":null}]})");
    EXPECT_EQ(countFailureText(failureOf(controller->submit(newStockCountAction(action.request)))),
              u"Empty response body"_s);
}

TEST_F(StockCountCallsTest, AReversalSendsOnlyWhatIsGivenAndRereadsItsOwnCount)
{
    retail.onJson("GET", u"/api/v1/inventory/counts/*"_s,
                  Json{{"data", {{"count_id", "C1"}, {"location_id", "L1"}}}});
    retail.onJson("GET", u"/api/v1/inventory/counts/C2"_s, Json::object());
    retail.onJson("POST", u"/api/v1/inventory/counts/C1/reverse"_s,
                  Json{{"data", {{"count_id", "C1"}, {"location_id", "L1"}}}});
    const auto mine = container.listen(stockCountDetailProvider(u"C1"_s), [](auto, auto) {});
    const auto other = container.listen(stockCountDetailProvider(u"C3"_s), [](auto, auto) {});
    const auto missing = container.listen(stockCountDetailProvider(u"C2"_s), [](auto, auto) {});
    ASSERT_TRUE(settled(stockCountDetailProvider(u"C1"_s)).hasValue());
    ASSERT_TRUE(settled(stockCountDetailProvider(u"C3"_s)).hasValue());
    const auto notFound = settled(stockCountDetailProvider(u"C2"_s));
    ASSERT_TRUE(notFound.hasError());
    EXPECT_EQ(countFailureText(notFound.error()), u"Count not found"_s);

    const auto controller = container.notifier(stockCountReversalControllerProvider);
    const auto watching = container.listen(stockCountReversalControllerProvider, [](auto, auto) {});
    struct Case {
        const char *name;
        std::optional<QString> notes;
        std::optional<QString> recount;
        QByteArray body;
    };
    const Case cases[] = {
        {"nothing else", std::nullopt, std::nullopt, R"({"adjustment_ids":["A1","A2"]})"},
        {"empty notes", u""_s, std::nullopt, R"({"adjustment_ids":["A1","A2"]})"},
        {"both", u"Wrong shelf"_s, u"L2"_s,
         R"({"adjustment_ids":["A1","A2"],"recount_location_id":"L2","notes":"Wrong shelf"})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int ownReads = retail.count("GET", u"/api/v1/inventory/counts/C1"_s);
        await(controller->reverse(
            newStockCountReversalAction(u"C1"_s, {u"A1"_s, u"A2"_s}, c.notes, c.recount)));
        EXPECT_EQ(retail.lastRequest().body, c.body);
        EXPECT_TRUE(waitUntil(
            [&] { return retail.count("GET", u"/api/v1/inventory/counts/C1"_s) == ownReads + 1; }));
    }
    drainEvents();
    EXPECT_EQ(retail.count("GET", u"/api/v1/inventory/counts/C3"_s), 1);
}

TEST_F(StockCountCallsTest, AnUncertainReversalKeepsItsKeyALaterOneHasItsOwn)
{
    const QString path = u"/api/v1/inventory/counts/C1/reverse"_s;
    retail.onJson("GET", u"/api/v1/inventory/counts/C1"_s,
                  Json{{"data", {{"count_id", "C1"}, {"location_id", "L1"}}}});
    const Json reversed{{"data", {{"count_id", "C1"}, {"location_id", "L1"}}}};
    const auto controller = container.notifier(stockCountReversalControllerProvider);
    const auto watching = container.listen(stockCountReversalControllerProvider, [](auto, auto) {});
    for (const int status : {503, 504}) {
        SCOPED_TRACE(status);
        retail.clearRequests();
        retail.onSequence("POST", path,
                          {FakeResponse::json(status, Json{{"message", "Busy"}}),
                           FakeResponse::json(200, reversed), FakeResponse::json(200, reversed)});
        const StockCountReversalAction first =
            newStockCountReversalAction(u"C1"_s, {u"A1"_s}, std::nullopt, std::nullopt);
        EXPECT_TRUE(isUncertainOutcome(failureOf(controller->reverse(first))));
        EXPECT_TRUE(isUncertainOutcome(controller->state().error));
        await(controller->reverse(first));
        await(controller->reverse(
            newStockCountReversalAction(u"C1"_s, {u"A1"_s}, std::nullopt, std::nullopt)));

        QList<QByteArray> keys;
        for (const RecordedRequest &request : retail.requests("POST", path))
            keys << request.header("idempotency-key");
        ASSERT_EQ(keys.size(), 3);
        EXPECT_FALSE(keys[0].isEmpty());
        EXPECT_EQ(keys[1], keys[0]);
        EXPECT_NE(keys[2], keys[0]);
    }
}

// A whole store's sheet previews past the usual 16 MB answer limit, and is read whole.
TEST_F(StockCountCallsTest, APreviewLargerThanAnAnswersLimitIsRead)
{
    Json lines = Json::array();
    const std::string title(1024 * 1024, 'x');
    for (int row = 2; row < 20; ++row)
        lines.push_back(Json{
            {"row", row}, {"variant_id", "V" + std::to_string(row)}, {"product_title", title}});
    const QByteArray body =
        QByteArray::fromStdString(Json{{"data", {{"lines", std::move(lines)}}}}.dump());
    ASSERT_GT(body.size(), HttpConnection::kAnswerBodyLimit);
    retail.on("POST", u"/api/v1/inventory/counts/import/preview"_s,
              FakeResponse::raw(200, body, "application/json"));
    const auto api = container.read(inventoryApiProvider);
    const StockCountImportPreview preview =
        await(api->previewCountImport("sku,counted\n", u"count.csv"_s, u"L1"_s), 60s);
    ASSERT_EQ(preview.lines().size(), 18);
    EXPECT_EQ(preview.lines().back().variantId(), u"V19"_s);
    EXPECT_EQ(preview.lines().back().title().size(), 1024 * 1024);
}

TEST_F(StockCountCallsTest, TheSheetGoesUpAsBytesWithoutARetryKey)
{
    retail.on("GET", u"/api/v1/inventory/counts/template"_s, FakeResponse::empty(200));
    const auto api = container.read(inventoryApiProvider);
    EXPECT_TRUE(await(api->downloadCountTemplate(u"L1"_s)).isEmpty());
    EXPECT_EQ(retail.lastRequest().rawQuery, "location_id=L1");
    EXPECT_EQ(retail.lastRequest().header("accept"), "text/csv");

    retail.onJson("POST", u"/api/v1/inventory/counts/import/preview"_s,
                  Json{{"data", {{"format", "inventory_export"}}}});
    const StockCountImportPreview preview =
        await(api->previewCountImport("sku,counted\nA-1,3\n", u"count.csv"_s, u"L1"_s));
    EXPECT_TRUE(preview.isInventoryExport());
    const RecordedRequest sent = retail.lastRequest();
    EXPECT_FALSE(sent.hasHeader("idempotency-key"));
    const qsizetype location = sent.body.indexOf("name=\"location_id\"");
    const qsizetype file = sent.body.indexOf("name=\"file\"");
    ASSERT_GE(location, 0);
    EXPECT_GT(file, location);
    EXPECT_TRUE(sent.body.contains("sku,counted\nA-1,3\n"));
}

TEST_F(StockCountCallsTest, ExportsSendTheirListsQueryAndNameTheFile)
{
    const auto api = container.read(listingExportApiProvider);
    retail.on("GET", u"/api/v1/products"_s, FakeResponse::raw(200, "%PDF", "application/pdf"));
    const ReportExportBytes pdf = await(api->exportProducts(u"all"_s, std::nullopt, u"pdf"_s));
    EXPECT_EQ(pdf.filename, u"products.pdf"_s);
    EXPECT_EQ(retail.lastRequest().rawQuery, "format=pdf&paper=a4&orientation=auto&status=all");
    EXPECT_EQ(retail.lastRequest().header("accept"), "application/pdf");

    FakeResponse named = FakeResponse::raw(200, "a,b\n", "text/csv");
    named.headers.append(qMakePair(QByteArray("Content-Disposition"),
                                   QByteArray("attachment; filename*=UTF-8''a%20b.csv")));
    retail.on("GET", u"/api/v1/inventory"_s, named);
    const ReportExportBytes stock =
        await(api->exportInventory(u"csv"_s, {u"sku"_s, u"available"_s, u"on_hand"_s}, u"L1"_s,
                                   std::nullopt, true, std::nullopt));
    EXPECT_EQ(stock.filename, u"a b.csv"_s);
    EXPECT_EQ(retail.lastRequest().query.toString(QUrl::FullyDecoded),
              u"format=csv&location_id=L1&by_location=1&columns[]=sku&columns[]=available&"
              "columns[]=on_hand&low_stock=true"_s);

    retail.on("GET", u"/api/v1/inventory/counts/*"_s, FakeResponse::raw(200, "x\n", "text/csv"));
    const QString longId = u"0123456789abcdef0123456789abcdef0123"_s;
    EXPECT_EQ(await(api->exportStockCountDetail(longId)).filename, u"stock_count_01234567.csv"_s);
    EXPECT_EQ(retail.lastRequest().rawQuery, "format=csv");
    EXPECT_EQ(await(api->exportStockCountDetail(u"abcde"_s)).filename, u"stock_count_abcde.csv"_s);

    retail.on("GET", u"/api/v1/inventory/counts"_s,
              FakeResponse::raw(200, QByteArray(600, 'x'), "application/json; charset=utf-8"));
    try {
        await(api->exportStockCounts(u"csv"_s, std::nullopt));
        ADD_FAILURE() << "a JSON answer was taken as the file";
    } catch (const ReportExportException &error) {
        EXPECT_EQ(error.message(), u"The server sent no CSV file."_s)
            << "a body without a sentence is not shown";
    }
}

// Against the demo store: a count takes its variance into the stock, a reversal takes it out.
class StockCountDemoTest : public BackendSessionFixture {
protected:
    StockCountDemoTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        store->set(StorageKeys::userId, u"1001"_s);
        await(container.notifier(selectedLocationProvider)
                  ->selectLocation(LocationModel::fromJson(
                      Json{{"id", "loc-11-main"}, {"name", "Main floor"}, {"is_active", true}})));
        const auto connectivity = container.read(connectivityServiceProvider);
        waitUntil([&] { return connectivity->isOnline(); });
    }

    template<class P> auto settledValue(const P &entry)
    {
        waitUntil([&] {
            const auto value = container.read(entry);
            return !value.isLoading() && value.hasValue();
        });
        return container.read(entry).value();
    }

    std::optional<double> onHandAtMain(const QString &variantId)
    {
        for (const InventoryLevel &level : settledValue(locationInventoryProvider)) {
            if (level.variantId() == variantId)
                return level.onHand().toDouble();
        }
        return std::nullopt;
    }
};

TEST_F(StockCountDemoTest, ACountSetsTheOnHandAndItsReversalUndoesIt)
{
    const CountsFilter main{u"loc-11-main"_s};
    const auto page = container.listen(stockCountsProvider(main), [](auto, auto) {});
    const auto levels = container.listen(locationInventoryProvider, [](auto, auto) {});
    ASSERT_EQ(settledValue(stockCountsProvider(main)).meta().total(), 30);
    // Basmati rice is in no batch, so a line naming none counts all of it.
    const std::optional<double> before = onHandAtMain(u"v-3"_s);
    ASSERT_TRUE(before.has_value());

    const auto counter = container.notifier(stockCountControllerProvider);
    const auto counting = container.listen(stockCountControllerProvider, [](auto, auto) {});
    const StockCountResponse counted = await(counter->submit(newStockCountAction(
        StockCountRequest({.locationId = u"loc-11-main"_s,
                           .items = {StockCountLineRequest({.variantId = u"v-3"_s,
                                                            .countedQuantity = *before - 3,
                                                            .expectedOnHand = *before})}}))));
    EXPECT_EQ(counted.totalVariance(), -3);
    EXPECT_EQ(counted.absoluteVariance(), 3);
    ASSERT_EQ(counted.items().size(), 1);
    EXPECT_TRUE(waitUntil([&] { return onHandAtMain(u"v-3"_s) == *before - 3; }));
    EXPECT_TRUE(
        waitUntil([&] { return settledValue(stockCountsProvider(main)).meta().total() == 31; }));

    const auto reverser = container.notifier(stockCountReversalControllerProvider);
    const auto reversing =
        container.listen(stockCountReversalControllerProvider, [](auto, auto) {});
    const StockCountReversalResult reversed = await(reverser->reverse(newStockCountReversalAction(
        counted.countId(), {*counted.items()[0].adjustmentId()}, std::nullopt, u"loc-11-back"_s)));
    const StockCountPrefill prefill = StockCountPrefill::fromReversal(reversed);
    EXPECT_EQ(prefill.locationName, u"Main floor"_s);
    ASSERT_EQ(prefill.lines.size(), 1);
    EXPECT_EQ(prefill.lines[0].counted(), *before - 3);
    EXPECT_TRUE(waitUntil([&] { return onHandAtMain(u"v-3"_s) == *before; }));
    const auto opened =
        container.listen(stockCountDetailProvider(counted.countId()), [](auto, auto) {});
    const StockCountDetail detail = settledValue(stockCountDetailProvider(counted.countId()));
    EXPECT_EQ(detail.reversedLines(), 1);
    EXPECT_TRUE(detail.items()[0].reversed());
}

// The location's sheet as downloaded, each row counted as it lists (or left blank), comes back
// as it went: one line per row, the batch rows on their batch's own figures, nothing moved.
// Counted so, the count answers the same figures and books nothing.
TEST_F(StockCountDemoTest, ASheetSentBackAsDownloadedSaysNoStockMoved)
{
    const auto api = container.read(inventoryApiProvider);
    const QStringList rows = QString::fromUtf8(await(api->downloadCountTemplate(u"loc-11-main"_s)))
                                 .split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(rows.size(), 1);
    ASSERT_EQ(rows.front(), u"sku,product,variant,batch_number,on_hand,counted"_s);
    struct SheetRow {
        QString sku;
        QString batchNumber;
        double onHand = 0;
    };
    QList<SheetRow> sheet;
    for (qsizetype at = 1; at < rows.size(); ++at) {
        const QStringList fields = rows[at].split(u',');
        ASSERT_EQ(fields.size(), 6) << rows[at].toStdString();
        sheet << SheetRow{fields[0], fields[3], fields[4].toDouble()};
    }
    ASSERT_GT(std::count_if(sheet.begin(), sheet.end(),
                            [](const SheetRow &row) { return !row.batchNumber.isEmpty(); }),
              1)
        << "Demo Mart's sheet has a row per batch";

    for (const bool counted : {false, true}) {
        SCOPED_TRACE(counted ? "counted as listed" : "left blank");
        QStringList filled{rows.front()};
        for (qsizetype at = 1; at < rows.size(); ++at)
            filled << rows[at] + (counted ? QString::number(sheet[at - 1].onHand) : QString());
        const StockCountImportPreview preview = await(api->previewCountImport(
            filled.join(u'\n').toUtf8() + '\n', u"count_sheet.csv"_s, u"loc-11-main"_s));
        EXPECT_EQ(preview.rowCount(), sheet.size());
        EXPECT_TRUE(preview.errors().isEmpty());
        for (const StockCountImportIssue &warning : preview.warnings())
            ADD_FAILURE() << warning.label().toStdString() << ": "
                          << warning.message().toStdString();
        if (!counted) {
            EXPECT_TRUE(preview.lines().isEmpty());
            EXPECT_EQ(preview.blankRows(), sheet.size());
            continue;
        }
        ASSERT_EQ(preview.lines().size(), sheet.size());
        QList<StockCountLineRequest> items;
        for (const StockCountImportLine &line : preview.lines()) {
            const SheetRow &row = sheet[line.row() - 2];
            SCOPED_TRACE(
                u"row %1 %2 %3"_s.arg(line.row()).arg(row.sku, row.batchNumber).toStdString());
            EXPECT_EQ(line.sku(), row.sku);
            EXPECT_EQ(line.batchNumber().value_or(QString()), row.batchNumber);
            EXPECT_EQ(line.batchId().has_value(), !row.batchNumber.isEmpty());
            EXPECT_EQ(line.expectedOnHand(), row.onHand);
            EXPECT_EQ(line.variance(), 0);
            EXPECT_FALSE(line.stockChanged());
            EXPECT_FALSE(line.edited());
            items << StockCountLineRequest({.variantId = line.variantId(),
                                            .countedQuantity = line.countedQuantity(),
                                            .expectedOnHand = line.expectedOnHand(),
                                            .batchId = line.batchId()});
        }
        const auto counter = container.notifier(stockCountControllerProvider);
        const auto counting = container.listen(stockCountControllerProvider, [](auto, auto) {});
        const StockCountResponse answer = await(counter->submit(newStockCountAction(
            StockCountRequest({.locationId = u"loc-11-main"_s, .items = items}))));
        ASSERT_EQ(answer.items().size(), items.size());
        for (qsizetype at = 0; at < items.size(); ++at) {
            EXPECT_EQ(answer.items()[at].expected(), sheet[at].onHand) << at;
            EXPECT_EQ(answer.items()[at].variance(), 0) << at;
        }
        EXPECT_EQ(answer.absoluteVariance(), 0);
        EXPECT_EQ(QString::fromUtf8(await(api->downloadCountTemplate(u"loc-11-main"_s)))
                      .split(u'\n', Qt::SkipEmptyParts),
                  rows)
            << "neither a batch nor a variant moved";
    }
}

} // namespace
} // namespace kelvra::test
