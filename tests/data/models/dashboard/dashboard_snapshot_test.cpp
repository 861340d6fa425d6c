// Reading the dashboard answer: lenient numbers and dates, the two forms of the status counts
// and of the day series, the waiting orders, and the nested values whose wrong kind fails.

#include "data/models/dashboard/dashboard_snapshot.h"
#include "data/models/record_format_exception.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::dashboard_read;

namespace {

const QDateTime kDashboardTestNow(QDate(2026, 12, 15), QTime(9, 0));

DashboardSnapshot readDashboard(const Json &data)
{
    return DashboardSnapshot::fromJson(data, kDashboardTestNow);
}

} // namespace

TEST(DashboardReadTest, NumbersAreReadLeniently)
{
    struct Case {
        const char *name;
        Json value;
        double real;
        std::int64_t whole;
    };
    const Case cases[] = {
        {"null", nullptr, 0, 0},
        {"a real", 12.9, 12.9, 12},
        {"a negative real truncates toward zero", -12.9, -12.9, -12},
        {"a whole number", 42, 42, 42},
        {"decimal text", "1234.50", 1234.5, 0},
        {"text with blanks", " 12 ", 12, 12},
        {"text of a real is no whole number", "12.0", 12, 0},
        {"grouped text", "1,234.50", 0, 0},
        {"a word", "many", 0, 0},
        {"a boolean", true, 0, 0},
        {"a huge real stops at the bound", 1e300, 1e300, 1'000'000'000'000'000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(toDouble(c.value), c.real);
        EXPECT_EQ(toInt(c.value), c.whole);
    }
    EXPECT_THROW(toCents(Json(2e9)), RecordFormatException) << "beyond the money range";
    EXPECT_EQ(toCents(Json("12.345")), 1235);
}

TEST(DashboardReadTest, DatesAreLocalWithoutAZoneAndNumbersReadAsText)
{
    const kelvra::test::ScopedTimeZone zone("Indian/Maldives");
    EXPECT_EQ(parseDate(Json("2025-05-01")), QDateTime(QDate(2025, 5, 1), QTime(0, 0)));
    EXPECT_EQ(parseDate(Json("2025-05-01T10:00:00Z"))->timeSpec(), Qt::UTC);
    EXPECT_EQ(parseDate(Json(20250501)), QDateTime(QDate(2025, 5, 1), QTime(0, 0)));
    for (const Json &absent : {Json(), Json(""), Json("01/05/2025"), Json(" 2025-05-01")})
        EXPECT_FALSE(parseDate(absent)) << absent.dump();
}

TEST(DashboardReadTest, StatusCountsFromAnObjectOrAList)
{
    using Counts = CountMap;
    EXPECT_EQ(parseCountMap(Json{{"paid", 3}, {"pending", "2"}}),
              (Counts{{"paid", 3}, {"pending", 2}}));
    EXPECT_EQ(parseCountMap(Json::array({{{"status", "paid"}, {"count", 3}},
                                         {{"name", "refunded"}, {"total", "1"}},
                                         {{"status", ""}, {"name", "skipped"}, {"count", 5}},
                                         "a bare text"})),
              (Counts{{"paid", 3}, {"refunded", 1}}))
        << "an empty status skips the element, it does not fall back to the name";
    EXPECT_EQ(parseCountMap(Json::array({{{"status", "paid"}, {"count", 3}},
                                         {{"status", "pending"}, {"count", 1}},
                                         {{"status", "paid"}, {"count", 9}}})),
              (Counts{{"paid", 9}, {"pending", 1}}))
        << "a repeated label keeps its first place";
    EXPECT_TRUE(parseCountMap(Json("paid")).isEmpty());
}

TEST(DashboardSnapshotTest, AnEmptyAnswerIsAllDefaults)
{
    const DashboardSnapshot snapshot = readDashboard(Json::object());
    EXPECT_EQ(snapshot.periodFrom(), kDashboardTestNow);
    EXPECT_EQ(snapshot.periodTo(), kDashboardTestNow);
    EXPECT_EQ(snapshot.sales().grossSalesCents(), 0);
    EXPECT_FALSE(snapshot.sales().changePct());
    EXPECT_TRUE(snapshot.ordersByStatus().isEmpty());
    EXPECT_TRUE(snapshot.topProducts().isEmpty());
    EXPECT_EQ(snapshot.pendingPayments().count(), 0);
    EXPECT_TRUE(snapshot.salesOverTime().isEmpty());
    EXPECT_FALSE(snapshot.salesComparison().hasAnyPeriod());
}

TEST(DashboardSnapshotTest, ReadsEveryPart)
{
    const kelvra::test::ScopedTimeZone zone("Indian/Maldives");
    const DashboardSnapshot snapshot = readDashboard(Json{
        {"period", {{"from", "2025-05-01"}, {"to", "2025-05-31T23:59:59"}}},
        {"sales",
         {{"orders", 12.9},
          {"gross_sales", "1234.50"},
          {"avg_order_value", 98.765},
          {"change_pct", "n/a"}}},
        {"customers", {{"total", 120}, {"new", 4}, {"returning", "30"}}},
        {"orders_by_fulfillment_status", {{{"status", "fulfilled"}, {"count", 9}}}},
        {"pending_payments",
         {{"count", 3},
          {"orders",
           {{{"id", 7},
             {"order_number", 1007},
             {"total_price", 45},
             {"customer", {{"name", ""}, {"email", "aisha@example.mv"}}}},
            {{"id", "o-8"}, {"email", "walk-in@example.mv"}},
            {{"id", "o-9"}},
            "not an order"}}}},
        {"recent_orders", {{{"id", "r1"}, {"order_number", "R-1"}, {"customer", {{"name", ""}}}}}},
        {"sales_comparison",
         {{"previous", {{"from", "2025-04-01"}, {"gross_sales", 200}}}, {"previous_2", nullptr}}},
    });
    EXPECT_EQ(snapshot.periodFrom(), QDateTime(QDate(2025, 5, 1), QTime(0, 0)));
    EXPECT_EQ(snapshot.sales().orders(), 12);
    EXPECT_EQ(snapshot.sales().grossSalesCents(), 123450);
    EXPECT_EQ(snapshot.sales().avgOrderValueCents(), 9877);
    EXPECT_EQ(snapshot.sales().changePct(), 0.0) << "present but no number reads 0";
    EXPECT_EQ(snapshot.customers().returning(), 30);
    EXPECT_EQ(snapshot.ordersByFulfillmentStatus(), (CountMap{{"fulfilled", 9}}));

    const DashboardPendingBucket &pending = snapshot.pendingPayments();
    EXPECT_EQ(pending.count(), 3);
    ASSERT_EQ(pending.orders().size(), 3);
    EXPECT_EQ(pending.orders()[0].id(), "7");
    EXPECT_EQ(pending.orders()[0].orderNumber(), "1007");
    EXPECT_EQ(pending.orders()[0].totalPriceCents(), 4500);
    EXPECT_EQ(pending.orders()[0].displayCustomer(), "aisha@example.mv")
        << "an empty name falls through to the customer's e-mail";
    EXPECT_EQ(pending.orders()[1].displayCustomer(), "walk-in@example.mv");
    EXPECT_FALSE(pending.orders()[2].displayCustomer());
    EXPECT_EQ(snapshot.pendingFulfillments().count(), 0);
    ASSERT_EQ(snapshot.recentOrders().size(), 1);
    EXPECT_EQ(snapshot.recentOrders()[0].customerName(), "");

    const DashboardSalesComparison &comparison = snapshot.salesComparison();
    EXPECT_FALSE(comparison.current());
    ASSERT_TRUE(comparison.previous());
    EXPECT_EQ(comparison.previous()->grossSalesCents(), 20000);
    EXPECT_FALSE(comparison.previous()->to());
    EXPECT_FALSE(comparison.previous2());
}

TEST(DashboardSnapshotTest, TheDaySeriesAsAListOrKeyedByDay)
{
    const kelvra::test::ScopedTimeZone zone("Indian/Maldives");
    const DashboardSalesSeries list = DashboardSalesSeries::fromJson(
        Json::array({{{"date", "2025-05-02"}, {"revenue", 5}},
                     {{"date", "2025-05-01"}, {"revenue", 7}, {"orders", 2}},
                     {{"revenue", 1}},
                     3}),
        kDashboardTestNow);
    ASSERT_EQ(list.current().size(), 3);
    EXPECT_EQ(list.current()[0].date().date(), QDate(2025, 5, 2)) << "a list is not sorted";
    EXPECT_EQ(list.current()[2].date(), kDashboardTestNow) << "no date reads as now";
    EXPECT_TRUE(list.previous().isEmpty());

    const DashboardSalesSeries keyed = DashboardSalesSeries::fromJson(
        Json{{"current",
              {{"2025-05-02", {{"revenue", 5}}}, {"2025-05-01", {{"revenue", 7}}}, {"x", 1}}},
             {"previous", Json::array({{{"date", "2025-04-01"}, {"orders", 4}}})}},
        kDashboardTestNow);
    ASSERT_EQ(keyed.current().size(), 2);
    EXPECT_EQ(keyed.current()[0].date().date(), QDate(2025, 5, 1));
    EXPECT_EQ(keyed.current()[0].revenueCents(), 700);
    EXPECT_EQ(keyed.current()[1].date().date(), QDate(2025, 5, 2));
    EXPECT_EQ(keyed.previous().size(), 1);
    EXPECT_TRUE(keyed.previous2().isEmpty());
    EXPECT_TRUE(DashboardSalesSeries::fromJson(Json("daily"), kDashboardTestNow).isEmpty());
}

TEST(DashboardSnapshotTest, ANestedValueOfTheWrongKindFailsTheAnswer)
{
    const Json wrong[] = {
        {{"period", "May"}},
        {{"sales", Json::array()}},
        {{"top_products", {{"id", 1}}}},
        {{"pending_payments", {{"orders", "none"}}}},
        {{"pending_payments", {{"orders", {{{"customer", "Aisha"}}}}}}},
        {{"recent_orders", {{{"customer", {{"name", 5}}}}}}},
        {{"pending_fulfillments", {{"orders", {{{"email", false}}}}}}},
        {{"sales_comparison", {{"current", {{"gross_sales", 1}}}, {"previous", 5}}}},
    };
    for (const Json &data : wrong)
        EXPECT_THROW(readDashboard(data), RecordFormatException) << data.dump();
}
