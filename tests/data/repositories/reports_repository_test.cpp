// The Z-report download over loopback: the query, the name the server gives (cleaned to a
// bare ".pdf" base name, or the fallback), and a JSON answer refused as a report file.

#include "data/repositories/reports_repository.h"

#include "support/failure_of.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kReportsZReportRoute = QStringLiteral("/api/v1/reports/z-report/:id/pdf");

class ReportsRepositoryTest : public RetailClientFixture {
protected:
    ReportsRepository repository{std::make_shared<ReportsApi>(client)};
};

} // namespace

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
        EXPECT_EQ(e.message(), QStringLiteral("{\"message\":\"Session has no Z report yet\"}"));
    } catch (...) {
        ADD_FAILURE() << "not a ReportExportException";
    }
    EXPECT_EQ(backend.lastRequest().queryValue(QStringLiteral("paper")), QStringLiteral("a4"));

    // A long refusal is cut at 400 characters.
    const QByteArray longBody(401, 'x');
    EXPECT_EQ(ReportsApi::jsonErrorText(longBody), QString(400, u'x') + QStringLiteral("…"));
    EXPECT_EQ(ReportsApi::jsonErrorText(QByteArray(400, 'x')), QString(400, u'x'));
}
