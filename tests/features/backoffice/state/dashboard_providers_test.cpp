// The dashboard entries over loopback: equal periods share one load, and an order of the
// dashboard's lists is asked for by its id as one path segment.

#include "features/backoffice/state/dashboard_providers.h"
#include "support/backend_session_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kDashboardPath = QStringLiteral("/api/v1/analytics/dashboard");

class DashboardProvidersTest : public BackendSessionFixture {
protected:
    DashboardProvidersTest()
    {
        retail.onJson("GET", kDashboardPath, Json{{"data", Json::object()}});
    }

    bool loaded(const DashboardRange &range)
    {
        return waitUntil([&] { return container.read(dashboardProvider(range)).hasValue(); });
    }
};

} // namespace

TEST_F(DashboardProvidersTest, EqualRangesShareOneLoadAndAMillisecondMakesAnother)
{
    const QDateTime now = clock.now().toLocalTime();
    const QDateTime from = now.addDays(-7);
    auto first = container.listen(dashboardProvider(DashboardRange(from, now)), [](auto, auto) {});
    auto second = container.listen(
        dashboardProvider(DashboardRange(QDateTime(from), QDateTime(now))), [](auto, auto) {});
    ASSERT_TRUE(loaded(DashboardRange(from, now)));
    drainEvents();
    EXPECT_EQ(retail.count("GET", kDashboardPath), 1);

    const DashboardRange later(from, now.addMSecs(1));
    auto third = container.listen(dashboardProvider(later), [](auto, auto) {});
    ASSERT_TRUE(loaded(later));
    EXPECT_EQ(retail.count("GET", kDashboardPath), 2);
}

TEST_F(DashboardProvidersTest, AnOrderIsAskedForByItsIdAsOneSegment)
{
    retail.onJson("GET", QStringLiteral("/api/v1/orders/:id"),
                  Json{{"data", {{"id", "a/b"}, {"order_number", "1001"}}}});
    const DashboardOrderLoader load = container.read(dashboardOrderLoaderProvider);
    const std::optional<OrderModel> order = await(load(QStringLiteral("a/b")));
    ASSERT_TRUE(order);
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/orders/a%2Fb");

    const int before = retail.count("GET", QStringLiteral("/api/v1/orders/:id"));
    EXPECT_FALSE(await(load(QString())));
    EXPECT_EQ(retail.count("GET", QStringLiteral("/api/v1/orders/:id")), before)
        << "an empty id opens nothing";

    retail.onJson("GET", QStringLiteral("/api/v1/orders/:id"), Json{{"data", nullptr}});
    EXPECT_FALSE(await(load(QStringLiteral("gone"))));
}
