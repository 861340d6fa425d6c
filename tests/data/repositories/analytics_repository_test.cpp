// The dashboard request and its answer over loopback: the moments with their offset as the
// server decodes them, the unwrapping of "data", and the demo backend's full answer.

#include "data/api/endpoints/analytics_api.h"
#include "data/models/record_format_exception.h"
#include "data/repositories/analytics_repository.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kAnalyticsDashboard = QStringLiteral("/api/v1/analytics/dashboard");

class AnalyticsRepositoryTest : public BackendSessionFixture {
protected:
    std::shared_ptr<AnalyticsApi> api = std::make_shared<AnalyticsApi>(retailClient());
    AnalyticsRepository repository{api};
    const QDateTime now = QDateTime(QDate(2025, 5, 31), QTime(12, 0));
};

} // namespace

TEST_F(AnalyticsRepositoryTest, SendsBothMomentsInLocalTimeWithTheirOffset)
{
    const ScopedTimeZone zone("Indian/Maldives");
    retail.onJson("GET", kAnalyticsDashboard, Json::object());
    await(repository.getDashboard(QDateTime(QDate(2025, 5, 1), QTime(0, 0)),
                                  QDateTime(QDate(2025, 5, 31), QTime(23, 59, 59, 999)), now));
    const RecordedRequest request = retail.lastRequest();
    EXPECT_EQ(request.queryValue(QStringLiteral("from")), "2025-05-01T00:00:00.000+05:00");
    EXPECT_EQ(request.queryValue(QStringLiteral("to")), "2025-05-31T23:59:59.999+05:00");
    EXPECT_TRUE(request.rawQuery.contains("%2B05:00") || request.rawQuery.contains("%2B05%3A00"))
        << "a bare + would reach the server as a blank: " << request.rawQuery.toStdString();

    await(api->getDashboard(QString(), QString()));
    EXPECT_TRUE(retail.lastRequest().rawQuery.isEmpty()) << "empty texts are left out";
}

TEST_F(AnalyticsRepositoryTest, DataIsUnwrappedAndOnlyAnObjectOrNothingIsRead)
{
    const QDateTime from(QDate(2025, 5, 1), QTime(0, 0));
    for (const Json &body : {Json::object(), Json{{"data", nullptr}}}) {
        retail.onJson("GET", kAnalyticsDashboard, body);
        const DashboardSnapshot snapshot = await(repository.getDashboard(from, now, now));
        EXPECT_EQ(snapshot.periodFrom(), now) << body.dump();
        EXPECT_TRUE(snapshot.salesOverTime().isEmpty());
    }
    retail.onJson("GET", kAnalyticsDashboard, Json{{"data", {{"sales", {{"orders", 4}}}}}});
    EXPECT_EQ(await(repository.getDashboard(from, now, now)).sales().orders(), 4);
    for (const Json &body : {Json{{"data", Json::array()}}, Json::array({1})}) {
        retail.onJson("GET", kAnalyticsDashboard, body);
        EXPECT_THROW(await(repository.getDashboard(from, now, now)), RecordFormatException)
            << body.dump();
    }
}

TEST_F(AnalyticsRepositoryTest, TheDemoBackendAnswersEveryPart)
{
    registerDemoDashboardRoutes(retail);
    const QDateTime to = clock.now().toLocalTime();
    const QDateTime from = to.addDays(-30);
    const DashboardSnapshot snapshot = await(repository.getDashboard(from, to, now));
    EXPECT_EQ(snapshot.periodFrom(), from) << "the period asked for is echoed";
    EXPECT_TRUE(snapshot.sales().changePct());
    EXPECT_GT(snapshot.sales().grossSalesCents(), 0);
    // The book's orders waiting: the newest five of those to pay, three of those to send.
    EXPECT_GT(snapshot.pendingPayments().count(), 5);
    ASSERT_EQ(snapshot.pendingPayments().orders().size(), 5);
    EXPECT_EQ(snapshot.pendingPayments().orders().first().orderNumber(), "1002");
    EXPECT_GT(snapshot.pendingFulfillments().count(), 3);
    EXPECT_EQ(snapshot.pendingFulfillments().orders().size(), 3);
    EXPECT_EQ(snapshot.recentOrders().size(), 5);
    EXPECT_EQ(snapshot.ordersByStatus().first().first, "paid");
    EXPECT_EQ(snapshot.ordersByFulfillmentStatus().size(), 3) << "read from the list form";
    EXPECT_EQ(snapshot.salesOverTime().current().size(), 31);
    EXPECT_EQ(snapshot.salesOverTime().previous().size(), 31);
    EXPECT_TRUE(snapshot.salesComparison().current() && snapshot.salesComparison().previous() &&
                snapshot.salesComparison().previous2());
    EXPECT_FALSE(snapshot.topProducts().isEmpty());
}
