// The demo backend's back-office session routes: the Z-report arrives as a PDF under the
// backend's name, and the step-up approves only the demo manager's PIN or the demo password.

#include "data/repositories/reports_repository.h"
#include "support/demo_routes.h"
#include "support/retail_client_fixture.h"

#include <QtCore/QBuffer>
#include <QtPdf/QPdfDocument>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class SessionAdminDemoRoutesTest : public RetailClientFixture {
protected:
    SessionAdminDemoRoutesTest() { registerDemoSessionAdminRoutes(backend); }

    int stepUp(Json body)
    {
        try {
            await(client->post(QStringLiteral("/api/v1/auth/pos/step-up"), std::move(body)));
            return 200;
        } catch (...) {
            return 422;
        }
    }
};

} // namespace

TEST_F(SessionAdminDemoRoutesTest, TheZReportIsAReadablePdfNamedByTheBackend)
{
    ReportsRepository repository(std::make_shared<ReportsApi>(client));
    const ReportExportBytes file =
        await(repository.getZReportPdf(QStringLiteral("S1"), QStringLiteral("receipt")));
    EXPECT_EQ(file.filename, QStringLiteral("z-report_S1_receipt.pdf"));
    QBuffer buffer;
    buffer.setData(file.bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    EXPECT_EQ(document.pageCount(), 1);
}

TEST_F(SessionAdminDemoRoutesTest, StepUpTakesTheDemoManagerPinOrPassword)
{
    EXPECT_EQ(stepUp({{"mode", "manager"}, {"manager_pin", demo::kRetailManagerPin}}), 200);
    EXPECT_EQ(stepUp({{"mode", "self"}, {"password", demo::kPassword}}), 200);
    EXPECT_EQ(stepUp({{"mode", "manager"}, {"manager_pin", "0000"}}), 422);
}
