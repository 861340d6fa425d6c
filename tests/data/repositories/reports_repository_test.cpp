// The reports' data access over loopback: the query each report sends (order kept, absent
// values dropped, values encoded), the exports with their names and Accept headers, the
// JSON refusals, the accounting reports' checks, and the overview's five requests at once.

#include "data/repositories/reports_repository.h"

#include "foundation/errors/exceptions.h"
#include "support/failure_of.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kReportsZReportRoute = QStringLiteral("/api/v1/reports/z-report/:id/pdf");
const QDate kReportsFrom(2024, 3, 7);
const QDate kReportsTo(2024, 3, 13);

class ReportsRepositoryTest : public RetailClientFixture {
protected:
    ReportsRepository repository{std::make_shared<ReportsApi>(client)};

    // Every report path answers an empty object; the query of the last request.
    QByteArray sentQuery(const std::function<QCoro::Task<Json>(ReportsRepository &)> &call)
    {
        backend.onJson("GET", QStringLiteral("/api/v1/reports/*"), Json{{"data", Json::object()}});
        await(call(repository));
        return backend.lastRequest().rawQuery;
    }

    template<typename E> static QString messageOf(std::exception_ptr failure)
    {
        try {
            std::rethrow_exception(failure);
        } catch (const E &e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
            ADD_FAILURE() << "not the expected exception";
        }
        return {};
    }
};

} // namespace

TEST_F(ReportsRepositoryTest, EachReportSendsItsKeysInOrderAndDropsWhatIsNotGiven)
{
    struct Case {
        const char *name;
        std::function<QCoro::Task<Json>(ReportsRepository &)> call;
        const char *query;
    };
    const Case cases[] = {
        {"orders list, no filters",
         [](ReportsRepository &r) { return r.getOrdersList(kReportsFrom, kReportsTo, {}); },
         "from=2024-03-07&to=2024-03-13&group_by=none&source=all&sort=created_at&direction=desc&"
         "page=1&per_page=50"},
        {"orders list, empty texts count as not given",
         [](ReportsRepository &r) {
             OrdersListFilter filter;
             filter.search = QString();
             filter.gateway = QStringLiteral("cash");
             return r.getOrdersList(kReportsFrom, kReportsTo, filter);
         },
         "from=2024-03-07&to=2024-03-13&group_by=none&gateway=cash&source=all&sort=created_at&"
         "direction=desc&page=1&per_page=50"},
        {"a search is fully encoded",
         [](ReportsRepository &r) {
             SalesByProductFilter filter;
             filter.search = QStringLiteral("tea & milk+1");
             filter.includeZero = true;
             return r.getSalesByProduct(kReportsFrom, kReportsTo, filter);
         },
         "from=2024-03-07&to=2024-03-13&group_by=product&search=tea%20%26%20milk%2B1&"
         "include_zero=true&sort=revenue&direction=desc&page=1&per_page=50"},
        {"out of stock with the flag",
         [](ReportsRepository &r) { return r.getInventoryOutOfStock(true); },
         "include_inactive=true&limit=500"},
        {"out of stock without it",
         [](ReportsRepository &r) { return r.getInventoryOutOfStock(false); }, "limit=500"},
        {"by tag without the flag sends nothing",
         [](ReportsRepository &r) { return r.getInventoryByTag(false); }, ""},
        {"the day by payment matrix carries no source",
         [](ReportsRepository &r) { return r.getSalesByDayPayment(kReportsFrom, kReportsTo); },
         "from=2024-03-07&to=2024-03-13"},
        {"sales by day carries the source",
         [](ReportsRepository &r) {
             return r.getSalesByDay(kReportsFrom, kReportsTo, QStringLiteral("pos"));
         },
         "from=2024-03-07&to=2024-03-13&source=pos"},
        {"customers ask for the top 25",
         [](ReportsRepository &r) { return r.getCustomerAnalytics(kReportsFrom, kReportsTo); },
         "from=2024-03-07&to=2024-03-13&top=25"},
        {"stock movements drop an absent location",
         [](ReportsRepository &r) {
             return r.getInventoryStockMovements(kReportsFrom, kReportsTo, std::nullopt,
                                                 QStringLiteral("v1"));
         },
         "variant_id=v1&from=2024-03-07&to=2024-03-13"},
        {"low stock without a threshold",
         [](ReportsRepository &r) { return r.getInventoryLowStock(); }, "limit=200"},
        {"cash movements",
         [](ReportsRepository &r) {
             return r.getCashMovements(kReportsFrom, kReportsTo, 2, QStringLiteral("s1"));
         },
         "from=2024-03-07&to=2024-03-13&session_id=s1&page=2&per_page=50"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sentQuery(c.call), QByteArray(c.query)) << c.name;

    EXPECT_EQ(sentQuery([](ReportsRepository &r) {
                  return r.getInventoryValuation(QStringLiteral("loc 1"));
              }),
              QByteArray("location_id=loc%201"));
    EXPECT_EQ(backend.lastRequest().path, QStringLiteral("/api/v1/reports/inventory/valuation"));
}

TEST_F(ReportsRepositoryTest, AnEmptyAnswerIsAnEmptyReport)
{
    backend.on("GET", QStringLiteral("/api/v1/reports/tax-summary"), FakeResponse::empty(200));
    EXPECT_EQ(await(repository.getTaxSummary(kReportsFrom, kReportsTo)), Json::object());
}

TEST_F(ReportsRepositoryTest, ExportsAskForTheirFormatAndKeepTheirKindOfName)
{
    backend.on("GET", QStringLiteral("/api/v1/reports/*"),
               FakeResponse::raw(200, "%PDF-1.4 r", "application/pdf"));
    ReportQuery params;
    params.add(QStringLiteral("paper"), QStringLiteral("receipt"))
        .add(QStringLiteral("from"), QStringLiteral("2024-03-07"));
    const ReportExportBytes pdf = await(repository.exportReport(
        QStringLiteral("pdf"), params, QStringLiteral("days"), QStringLiteral("sales-summary")));
    RecordedRequest sent = backend.lastRequest();
    EXPECT_EQ(sent.rawQuery, QByteArray("paper=a4&from=2024-03-07&format=pdf&orientation=auto"));
    EXPECT_EQ(sent.header("accept"), QByteArray("application/pdf"));
    EXPECT_EQ(pdf.filename, QStringLiteral("sales-summary.pdf"));
    EXPECT_EQ(pdf.bytes, QByteArray("%PDF-1.4 r"));

    backend.on("GET", QStringLiteral("/api/v1/reports/*"),
               FakeResponse::raw(200, "a,b\n", "text/csv"));
    const ReportExportBytes csv = await(repository.exportReport(
        QStringLiteral("csv"), {}, QString(), QStringLiteral("inventory/by-tag")));
    sent = backend.lastRequest();
    EXPECT_EQ(sent.path, QStringLiteral("/api/v1/reports/inventory/by-tag"));
    EXPECT_EQ(sent.rawQuery, QByteArray("format=csv"));
    EXPECT_EQ(sent.header("accept"), QByteArray("text/csv"));
    EXPECT_EQ(csv.filename, QStringLiteral("inventory_by-tag.csv"));

    await(repository.exportReport(QStringLiteral("csv"), {}, QStringLiteral("days"),
                                  QStringLiteral("sales-summary")));
    EXPECT_EQ(backend.lastRequest().rawQuery, QByteArray("format=csv&section=days"));

    // Whatever the server names, the file is saved as the kind that was asked for.
    struct Case {
        const char *disposition;
        const char *saved;
    };
    const Case cases[] = {
        {"attachment; filename=\"x.bat\"", "x.csv"},
        {"attachment; filename=..%5C..%5Cevil.bat", "evil.csv"},
        {"attachment; filename=\"../../report.CSV\"", "report.CSV"},
        {"attachment; filename=\"sales\"", "sales.csv"},
        {"attachment; filename=\"..\"", "sales-summary.csv"},
    };
    for (const Case &c : cases) {
        backend.on("GET", QStringLiteral("/api/v1/reports/*"),
                   FakeResponse::raw(200, "a\n", "text/csv")
                       .withHeader("Content-Disposition", c.disposition));
        const ReportExportBytes file = await(repository.exportReport(
            QStringLiteral("csv"), {}, std::nullopt, QStringLiteral("sales-summary")));
        EXPECT_EQ(file.filename, QString::fromUtf8(c.saved)) << c.disposition;
    }
}

TEST_F(ReportsRepositoryTest, AFileNameOrTypeSentTwiceFailsTheDownload)
{
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    struct Case {
        const char *name;
        Headers headers;
        std::optional<const char *> saved; // none: the download fails
        const char *refusal = "The server sent more than one";
    };
    const Case cases[] = {
        {"two names",
         {{"Content-Type", "text/csv"},
          {"Content-Disposition", "attachment; filename=\"a.csv\""},
          {"Content-Disposition", "attachment; filename=\"b.csv\""}},
         std::nullopt},
        {"two types", {{"Content-Type", "text/csv"}, {"Content-Type", "text/csv"}}, std::nullopt},
        {"a comma inside a quoted name",
         {{"Content-Type", "text/csv"},
          {"Content-Disposition", "attachment; filename=\"May, June.csv\""}},
         "May, June.csv"},
        {"one type with parameters",
         {{"Content-Type", "text/csv; charset=utf-8"},
          {"Content-Disposition", "attachment; filename=days.csv"}},
         "days.csv"},
        {"a malformed escape",
         {{"Content-Type", "text/csv"},
          {"Content-Disposition", "attachment; filename*=UTF-8''May%2June.csv"}},
         std::nullopt,
         "The server sent a file name with a malformed escape."},
        {"an escape cut short at the end",
         {{"Content-Type", "text/csv"}, {"Content-Disposition", "attachment; filename=days.csv%2"}},
         std::nullopt,
         "The server sent a file name with a malformed escape."},
        {"a whole escape",
         {{"Content-Type", "text/csv"},
          {"Content-Disposition", "attachment; filename*=UTF-8''May%20June.csv"}},
         "May June.csv"},
    };
    for (const Case &c : cases) {
        FakeResponse answer = FakeResponse::raw(200, "a\n", QByteArray());
        for (const auto &[name, value] : c.headers)
            answer = answer.withHeader(name, value);
        backend.on("GET", QStringLiteral("/api/v1/reports/*"), answer);
        auto exporting = repository.exportReport(QStringLiteral("csv"), {}, std::nullopt,
                                                 QStringLiteral("sales-summary"));
        if (c.saved) {
            EXPECT_EQ(await(std::move(exporting)).filename, QString::fromUtf8(*c.saved)) << c.name;
            continue;
        }
        const std::exception_ptr failure = failureOf(std::move(exporting));
        EXPECT_TRUE(messageOf<FormatException>(failure).startsWith(QString::fromUtf8(c.refusal)))
            << c.name;
    }
}

TEST_F(ReportsRepositoryTest, ZReportAsksForThePaperAndKeepsOnlyACleanPdfName)
{
    struct Case {
        const char *disposition; // nullptr: no header
        const char *saved;
    };
    const Case cases[] = {
        {"attachment; filename=\"z-report-2026-01-05.pdf\"", "z-report-2026-01-05.pdf"},
        {"attachment; filename=\"../../evil.exe\"", "evil.exe.pdf"},
        {"attachment; filename=..\\..\\Windows\\run.bat", "run.bat.pdf"},
        {"attachment; filename*=UTF-8''Z%20report%20S1.pdf", "Z report S1.pdf"},
        {"attachment; filename=\"../\"", "z-report_S1.pdf"},
        {"attachment", "z-report_S1.pdf"},
        {nullptr, "z-report_S1.pdf"},
    };
    for (const Case &c : cases) {
        FakeResponse answer = FakeResponse::raw(200, "%PDF-1.4 z", "application/pdf");
        if (c.disposition)
            answer = answer.withHeader("Content-Disposition", c.disposition);
        backend.on("GET", kReportsZReportRoute, answer);
        const ReportExportBytes file =
            await(repository.getZReportPdf(QStringLiteral("S1"), QStringLiteral("receipt")));
        EXPECT_EQ(file.filename, QString::fromUtf8(c.saved)) << c.disposition;
        EXPECT_EQ(file.bytes, QByteArray("%PDF-1.4 z"));
    }
    const RecordedRequest sent = backend.lastRequest();
    EXPECT_EQ(sent.path, QStringLiteral("/api/v1/reports/z-report/S1/pdf"));
    EXPECT_EQ(sent.queryValue(QStringLiteral("paper")), QStringLiteral("receipt"));
}

TEST_F(ReportsRepositoryTest, AJsonAnswerIsNoReportFile)
{
    backend.on("GET", kReportsZReportRoute,
               FakeResponse::json(200, Json{{"message", "Session has no Z report yet"}}));
    std::exception_ptr failure = failureOf(repository.getZReportPdf(QStringLiteral("S1")));
    try {
        std::rethrow_exception(failure);
    } catch (const ReportExportException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Session has no Z report yet"));
    } catch (...) {
        ADD_FAILURE() << "not a ReportExportException";
    }
    EXPECT_EQ(backend.lastRequest().queryValue(QStringLiteral("paper")), QStringLiteral("a4"));

    // Export refusals read the same way: the sentence the server gives, in its own letters.
    backend.on("GET", QStringLiteral("/api/v1/reports/*"),
               FakeResponse::raw(200, QStringLiteral("{\"message\":\"Rapport refusé\"}").toUtf8(),
                                 "application/json"));
    failure = failureOf(repository.exportReport(QStringLiteral("csv"), {}, std::nullopt,
                                                QStringLiteral("sales-summary")));
    EXPECT_EQ(messageOf<ReportExportException>(failure), QStringLiteral("Rapport refusé"));
}

TEST_F(ReportsRepositoryTest, AnAnswerOfAnotherKindIsNoFile)
{
    struct Case {
        const char *name;
        const char *format;
        QByteArray type;
        QByteArray body;
        std::optional<const char *> refusal; // none: the file comes back
    };
    const Case cases[] = {
        {"a PDF asked, a CSV given", "pdf", "text/csv", "date,sales\n",
         "The server sent no PDF file."},
        {"a CSV asked, the report's JSON given", "csv", "application/json",
         R"({"data":{"orders":3,"gross_sales":"10.00"}})", "The server sent no CSV file."},
        {"a JSON refusal says its own sentence", "csv", "application/problem+json",
         R"({"message":"No access"})", "No access"},
        {"a CSV asked, a PDF given", "csv", "application/pdf", "%PDF-1.4\n",
         "The server sent no CSV file."},
        {"a PDF without a type is no PDF", "pdf", QByteArray(), "date,sales\n",
         "The server sent no PDF file."},
        {"a PDF as bare bytes", "pdf", "application/octet-stream", "%PDF-1.4\n", std::nullopt},
        {"a CSV with its charset", "csv", "Text/CSV; charset=utf-8", "a\n", std::nullopt},
        {"a CSV as plain text", "csv", "text/plain", "a\n", std::nullopt},
    };
    for (const Case &c : cases) {
        backend.on("GET", QStringLiteral("/api/v1/reports/*"),
                   FakeResponse::raw(200, c.body, c.type));
        auto exporting = repository.exportReport(QString::fromLatin1(c.format), {}, std::nullopt,
                                                 QStringLiteral("expenses"));
        if (!c.refusal) {
            EXPECT_EQ(await(std::move(exporting)).bytes, c.body) << c.name;
            continue;
        }
        const std::exception_ptr failure = failureOf(std::move(exporting));
        if (failure)
            EXPECT_EQ(messageOf<ReportExportException>(failure), QString::fromUtf8(*c.refusal))
                << c.name;
    }

    // The Z report asks for a PDF the same way.
    backend.on("GET", kReportsZReportRoute, FakeResponse::raw(200, "a,b\n", "text/csv"));
    const std::exception_ptr failure = failureOf(repository.getZReportPdf(QStringLiteral("S1")));
    ASSERT_TRUE(failure);
    EXPECT_EQ(messageOf<ReportExportException>(failure),
              QStringLiteral("The server sent no PDF file."));
}

TEST_F(ReportsRepositoryTest, RefusalTextIsReadAsUtf8ThenCut)
{
    struct Case {
        const char *name;
        QByteArray body;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {"empty", QByteArray(), std::nullopt},
        {"400 characters stay whole", QByteArray(400, 'x'), QString(400, u'x')},
        {"401 are cut", QByteArray(401, 'x'), QString(400, u'x') + QStringLiteral("…")},
        {"UTF-8", QStringLiteral("Zugriff verweigert: Bericht für März").toUtf8(),
         QStringLiteral("Zugriff verweigert: Bericht für März")},
        {"Latin-1 when it is no UTF-8", QByteArray("caf\xe9"), QStringLiteral("café")},
        {"the message is preferred", QByteArray("{\"error\":\"x\",\"message\":\"No access\"}"),
         QStringLiteral("No access")},
        {"a long message is cut", "{\"message\":\"" + QByteArray(450, 'm') + "\"}",
         QString(400, u'm') + QStringLiteral("…")},
        {"no message: the whole text", QByteArray("{\"error\":\"denied\"}"),
         QStringLiteral("{\"error\":\"denied\"}")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReportsApi::jsonErrorText(c.body), c.text) << c.name;
}

TEST_F(ReportsRepositoryTest, AccountingReportsAreCheckedAndAMissingOneIsNamed)
{
    const QString route = QStringLiteral("/api/v1/reports/inventory/reconciliation");
    const Json valid{{"data", {{"items", Json::array()}, {"totals", Json::object()}}}};
    backend.onJson("GET", route, valid);
    EXPECT_EQ(await(repository.getInventoryReconciliation(kReportsFrom, kReportsTo, std::nullopt,
                                                          QStringLiteral("v9"))),
              valid);
    EXPECT_EQ(backend.lastRequest().rawQuery,
              QByteArray("from=2024-03-07&to=2024-03-13&variant_id=v9"));

    for (const Json &invalid :
         {Json{{"data", {{"items", Json::array()}}}}, Json{{"data", {{"totals", Json::object()}}}},
          Json{{"data", {{"items", Json::object()}, {"totals", Json::object()}}}}, Json{}}) {
        backend.onJson("GET", route, invalid);
        EXPECT_EQ(messageOf<FormatException>(failureOf(repository.getInventoryReconciliation(
                      kReportsFrom, kReportsTo, std::nullopt, std::nullopt))),
                  QStringLiteral("The server returned an invalid accounting report."))
            << json::dump(invalid).toStdString();
    }

    backend.onJson("GET", QStringLiteral("/api/v1/reports/sale-profitability"),
                   Json{{"message", "Not found"}}, 404);
    EXPECT_EQ(messageOf<UnsupportedReportException>(failureOf(repository.getSaleProfitability(
                  kReportsFrom, kReportsTo, QStringLiteral("sale"), 1, std::nullopt,
                  QStringLiteral("all"), std::nullopt))),
              QStringLiteral("This report requires the updated retail backend."));
    EXPECT_EQ(backend.lastRequest().rawQuery,
              QByteArray("from=2024-03-07&to=2024-03-13&source=all&event_type=sale&page=1&"
                         "per_page=50"));
}

TEST_F(ReportsRepositoryTest, TheOverviewAsksFiveReportsAtOnce)
{
    const std::chrono::milliseconds held(1000);
    backend.on(
        "GET", QStringLiteral("/api/v1/reports/sales-summary"),
        FakeResponse::json(200, Json{{"data",
                                      {{"totals",
                                        {{"orders", "12"},
                                         {"gross_sales", 1250.0},
                                         {"net_sales", "19.5"},
                                         {"total_tax", "n/a"},
                                         {"avg_order_value", 12.345},
                                         {"refunds", 30}}},
                                       {"previous", {{"orders", 12.5}, {"net_sales", 1000}}}}}})
            .withDelay(held));
    backend.on("GET", QStringLiteral("/api/v1/reports/refunds"),
               FakeResponse::json(200, Json{{"data", {{"totals", {{"returns", -12.5}}}}}})
                   .withDelay(held));
    for (const char *report : {"sales-by-payment", "sales-by-staff", "top-products"}) {
        backend.on("GET", QStringLiteral("/api/v1/reports/") + QString::fromLatin1(report),
                   FakeResponse::json(200, Json{{"data", Json::object()}}).withDelay(held));
    }

    QCoro::Task<ReportsOverview> overview =
        repository.getOverview(kReportsFrom, QStringLiteral("pos"), kReportsTo);
    // No answer goes out before the clock moves, so five requests here were sent at once.
    EXPECT_TRUE(waitUntil([this] { return backend.requests().size() == 5; }));
    clock.advance(held);
    const ReportsOverview read = await(std::move(overview));
    EXPECT_EQ(read.orders, 12);
    EXPECT_EQ(read.grossSalesCents, 125000);
    EXPECT_EQ(read.netSalesCents, 1950);
    EXPECT_EQ(read.totalTaxCents, 0);
    EXPECT_EQ(read.avgOrderValueCents, 1235);
    EXPECT_EQ(read.refundsCents, 3000);
    EXPECT_EQ(read.returns, -13);
    ASSERT_TRUE(read.previous);
    EXPECT_EQ(read.previous->orders, 13);
    EXPECT_EQ(read.previous->netSalesCents, 100000);
    EXPECT_EQ(read.previous->grossSalesCents, 0);

    int withSource = 0;
    for (const RecordedRequest &sent : backend.requests()) {
        EXPECT_EQ(sent.queryValue(QStringLiteral("from")), QStringLiteral("2024-03-07"));
        withSource += sent.queryValue(QStringLiteral("source")) == QStringLiteral("pos") ? 1 : 0;
        if (sent.path.endsWith(QStringLiteral("top-products")))
            EXPECT_EQ(sent.rawQuery, QByteArray("from=2024-03-07&to=2024-03-13&sort=revenue&"
                                                "limit=25"));
    }
    EXPECT_EQ(withSource, 3);
}

TEST_F(ReportsRepositoryTest, OneFailedReportFailsTheOverview)
{
    backend.onJson("GET", QStringLiteral("/api/v1/reports/*"), Json{{"data", Json::object()}});
    backend.onJson("GET", QStringLiteral("/api/v1/reports/refunds"), Json{{"message", "boom"}},
                   500);
    EXPECT_TRUE(failureOf(repository.getOverview(kReportsFrom, QStringLiteral("all"), kReportsTo)));
}

TEST_F(ReportsRepositoryTest, ThePreviousPeriodIsReadWhereverTheSummaryPutsIt)
{
    struct Case {
        const char *name;
        Json data;
        std::optional<std::int64_t> previousNetCents;
    };
    const Case cases[] = {
        {"previous with totals", {{"previous", {{"totals", {{"net_sales", 10}}}}}}, 1000},
        {"previous without totals", {{"previous", {{"net_sales", 11}}}}, 1100},
        {"compare.previous", {{"compare", {{"previous", {{"net_sales", 12}}}}}}, 1200},
        {"empty previous", {{"previous", Json::object()}}, std::nullopt},
        {"previous no object", {{"previous", "last week"}}, std::nullopt},
        {"none", Json::object(), std::nullopt},
    };
    for (const Case &c : cases) {
        const ReportsOverview read =
            ReportsOverview::fromAnswers(Json{{"data", c.data}}, Json::object());
        EXPECT_EQ(read.previous.has_value(), c.previousNetCents.has_value()) << c.name;
        if (read.previous && c.previousNetCents)
            EXPECT_EQ(read.previous->netSalesCents, *c.previousNetCents) << c.name;
    }
}
