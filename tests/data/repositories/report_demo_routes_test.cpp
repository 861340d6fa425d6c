// The demo backend's sales reports: any period is served with a previous one to compare, the
// day by payment matrix has cash and bank transfers, the exports are named files, and a
// cashier without a reports scope is refused.

#include "data/models/reports/report_values.h"
#include "data/repositories/reports_repository.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class ReportDemoRoutesTest : public RetailClientFixture {
protected:
    ReportDemoRoutesTest() { registerDemoReportRoutes(backend); }

    // A request as the demo's staff member `staff` at the demo mart.
    int statusAs(const char *staff)
    {
        RequestOptions options;
        options.headers.insert("Authorization", QByteArray("Bearer demo-retail.1001.11.") + staff);
        try {
            await(client->get(QStringLiteral("/api/v1/reports/sales-by-day"),
                              {{QStringLiteral("from"), QStringLiteral("2024-05-14")},
                               {QStringLiteral("to"), QStringLiteral("2024-05-20")}},
                              options));
            return 200;
        } catch (const RequestFailure &failure) {
            return failure.status().value_or(0);
        }
    }

    ReportsRepository repository{std::make_shared<ReportsApi>(client)};
};

} // namespace

TEST_F(ReportDemoRoutesTest, AnyPeriodHasItsDaysAndAPreviousPeriod)
{
    const QDate from(2024, 5, 14);
    const QDate to(2024, 5, 20);
    const ReportsOverview overview = await(repository.getOverview(from, QStringLiteral("all"), to));
    EXPECT_GT(overview.orders, 0);
    EXPECT_GT(overview.netSalesCents, 0);
    ASSERT_TRUE(overview.previous);
    EXPECT_GT(overview.previous->netSalesCents, 0);
    EXPECT_NE(overview.previous->netSalesCents, overview.netSalesCents);

    const Json byDay = await(repository.getSalesByDay(from, to, QStringLiteral("all")));
    EXPECT_EQ(json::member(json::member(byDay, "data"), "series").size(), 7u);
    const Json matrix = await(repository.getSalesByDayPayment(from, to));
    EXPECT_EQ(json::member(json::member(matrix, "data"), "gateways"),
              Json::array({"cash", "bank_transfer"}));

    // Point-of-sale sales are the cash alone.
    const Json pos = await(repository.getSalesByPayment(from, to, QStringLiteral("pos")));
    EXPECT_EQ(json::member(json::member(pos, "data"), "breakdown").size(), 1u);
}

TEST_F(ReportDemoRoutesTest, ExportsAreNamedFilesOfTheirKind)
{
    ReportQuery params;
    params.add(QStringLiteral("from"), QStringLiteral("2024-05-14"))
        .add(QStringLiteral("to"), QStringLiteral("2024-05-20"))
        .add(QStringLiteral("source"), QStringLiteral("all"));
    const ReportExportBytes csv = await(repository.exportReport(
        QStringLiteral("csv"), params, std::nullopt, QStringLiteral("sales-summary")));
    EXPECT_EQ(csv.filename, QStringLiteral("sales-summary_2024-05-14_2024-05-20.csv"));
    EXPECT_TRUE(csv.bytes.startsWith("date,orders,sales\n2024-05-14,"));
    const ReportExportBytes pdf = await(repository.exportReport(
        QStringLiteral("pdf"), params, std::nullopt, QStringLiteral("sales-summary")));
    EXPECT_EQ(pdf.filename, QStringLiteral("sales-summary_2024-05-14_2024-05-20.pdf"));
    EXPECT_TRUE(pdf.bytes.startsWith("%PDF-"));
}

TEST_F(ReportDemoRoutesTest, ACashierWithoutAReportsScopeIsRefused)
{
    EXPECT_EQ(statusAs("501"), 200);
    EXPECT_EQ(statusAs("502"), 403);
}

TEST_F(ReportDemoRoutesTest, TheWeeksOrdersArePagedFilteredAndGroupedByLine)
{
    const QDate from(2024, 5, 14);
    const QDate to(2024, 5, 20);
    const auto pagination = [](const Json &answer) {
        return json::member(json::member(answer, "data"), "pagination");
    };
    OrdersListFilter filter;
    filter.groupBy = QStringLiteral("order");
    const Json first = await(repository.getOrdersList(from, to, filter));
    EXPECT_EQ(pagination(first), (Json{{"current_page", 1}, {"last_page", 3}, {"total", 130}}));
    EXPECT_EQ(json::member(json::member(first, "data"), "orders").size(), 50u);
    EXPECT_EQ(json::member(json::member(json::member(first, "data"), "totals"), "orders"), 130);

    filter.page = 3;
    const Json last = await(repository.getOrdersList(from, to, filter));
    EXPECT_EQ(json::member(json::member(last, "data"), "orders").size(), 30u);

    // Only the chosen statuses; per line, the lines of those orders.
    filter.page = 1;
    filter.financialStatus = QStringLiteral("paid,refunded");
    const Json chosen = await(repository.getOrdersList(from, to, filter));
    for (const Json &order : json::member(json::member(chosen, "data"), "orders")) {
        const Json &status = json::member(order, "financial_status");
        EXPECT_TRUE(status == "paid" || status == "refunded") << status.dump();
    }
    filter.groupBy = QStringLiteral("line");
    const Json lines = await(repository.getOrdersList(from, to, filter));
    const Json &data = json::member(lines, "data");
    EXPECT_TRUE(json::member(data, "orders").is_null());
    EXPECT_EQ(json::member(json::member(data, "pagination"), "total"),
              json::member(json::member(data, "totals"), "lines"));
    EXPECT_GT(json::member(json::member(data, "totals"), "lines").get<int>(),
              json::member(json::member(data, "totals"), "orders").get<int>());
}

TEST_F(ReportDemoRoutesTest, TheFinanceReportsAgreeWithTheSalesOfTheSameDays)
{
    const QDate from(2024, 5, 14);
    const QDate to(2024, 5, 20);
    const auto data = [](const Json &answer) { return json::member(answer, "data"); };
    const auto cents = [](const Json &row, const char *member) {
        return reports::asCents(json::member(row, member));
    };
    const auto sumOf = [&cents](const Json &rows, const char *member) {
        std::int64_t sum = 0;
        for (const Json &row : rows)
            sum += cents(row, member);
        return sum;
    };
    const Json byDay = data(await(repository.getSalesByDay(from, to, QStringLiteral("all"))));
    const std::int64_t sales = sumOf(json::member(byDay, "series"), "sales");

    // Tax: the week's sales split into tax, taxable and exempt, by rate and by country alike.
    const Json tax = data(await(repository.getTaxSummary(from, to)));
    const Json &taxTotals = json::member(tax, "totals");
    EXPECT_EQ(cents(taxTotals, "tax") + cents(taxTotals, "taxable") + cents(taxTotals, "exempt"),
              sales);
    EXPECT_EQ(sumOf(json::member(tax, "by_rate"), "tax"), cents(taxTotals, "tax"));
    EXPECT_EQ(sumOf(json::member(tax, "by_rate"), "taxable"),
              cents(taxTotals, "taxable") + cents(taxTotals, "exempt"));
    EXPECT_EQ(sumOf(json::member(tax, "by_country"), "tax"), cents(taxTotals, "tax"));
    EXPECT_EQ(sumOf(json::member(tax, "by_country"), "taxable"), cents(taxTotals, "taxable"));

    // Refunds: the overview's returns and amount, shared out by reason, status and method.
    const ReportsOverview overview = await(repository.getOverview(from, QStringLiteral("all"), to));
    const Json refunds = data(await(repository.getRefunds(from, to)));
    const Json &refundTotals = json::member(refunds, "totals");
    ASSERT_GT(overview.returns, 0);
    EXPECT_EQ(reports::asInt(json::member(refundTotals, "returns")), overview.returns);
    EXPECT_EQ(cents(refundTotals, "amount_refunded"), overview.refundsCents);
    for (const char *group : {"by_reason", "by_status", "by_refund_method"}) {
        const Json &rows = json::member(refunds, group);
        ASSERT_FALSE(rows.empty()) << group;
        std::int64_t count = 0;
        for (const Json &row : rows)
            count += reports::asInt(json::member(row, "count"));
        EXPECT_EQ(count, overview.returns) << group;
        EXPECT_EQ(sumOf(rows, "total"), overview.refundsCents) << group;
    }

    // Customers: the 25 asked for are more than the demo has; a smaller top is cut.
    const Json customers = data(await(repository.getCustomerAnalytics(from, to)));
    const Json &top = json::member(customers, "top_customers");
    EXPECT_EQ(top.size(), 7u);
    EXPECT_EQ(json::member(top[0], "name"), "Aishath Nazeer");
    const Json &customerTotals = json::member(customers, "totals");
    EXPECT_EQ(reports::asInt(json::member(customerTotals, "new_customers")) +
                  reports::asInt(json::member(customerTotals, "returning_customers")),
              reports::asInt(json::member(customerTotals, "customers")));
    const Json three = await(client->get(QStringLiteral("/api/v1/reports/customer-analytics"),
                                         {{QStringLiteral("from"), QStringLiteral("2024-05-14")},
                                          {QStringLiteral("to"), QStringLiteral("2024-05-20")},
                                          {QStringLiteral("top"), QStringLiteral("3")}}))
                           .body;
    EXPECT_EQ(json::member(data(three), "top_customers").size(), 3u);

    // Staff: the sales by staff report's members and sales, with their hours.
    const Json staff = json::member(data(await(repository.getStaffPerformance(from, to))), "staff");
    const Json byStaff = json::member(
        data(await(repository.getSalesByStaff(from, to, QStringLiteral("all")))), "staff");
    ASSERT_EQ(staff.size(), byStaff.size());
    for (std::size_t i = 0; i < staff.size(); ++i) {
        EXPECT_EQ(json::member(staff[i], "name"), json::member(byStaff[i], "name"));
        EXPECT_EQ(cents(staff[i], "sales"), cents(byStaff[i], "sales"));
        const double hours = reports::asDouble(json::member(staff[i], "hours_worked"));
        ASSERT_GT(hours, 0);
        EXPECT_NEAR(reports::asDouble(json::member(staff[i], "sales_per_hour")),
                    double(cents(staff[i], "sales")) / 100.0 / hours, 0.01);
    }
}

// A day with no refunds has a refunds report with nothing to share out, not a failed route.
TEST_F(ReportDemoRoutesTest, EveryDayHasARefundsReportAlsoADayWithoutRefunds)
{
    int daysWithout = 0;
    for (QDate day(2024, 5, 1); day <= QDate(2024, 5, 28); day = day.addDays(1)) {
        const ReportsOverview overview =
            await(repository.getOverview(day, QStringLiteral("all"), day));
        const Json refunds = json::member(await(repository.getRefunds(day, day)), "data");
        EXPECT_EQ(reports::asInt(json::member(json::member(refunds, "totals"), "returns")),
                  overview.returns)
            << day.toString(Qt::ISODate).toStdString();
        if (overview.returns > 0)
            continue;
        ++daysWithout;
        for (const char *group : {"by_reason", "by_status", "by_refund_method"})
            EXPECT_TRUE(json::member(refunds, group).empty()) << group;
    }
    EXPECT_GT(daysWithout, 0) << "the four weeks hold a day without refunds";
}
