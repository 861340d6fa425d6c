// The demo backend's sales reports over the store's book of orders: any period is served with
// a previous one to compare, the day by payment matrix has a column per way of paying, the
// exports are named files of each tab's own rows, and a cashier without a reports scope is
// refused.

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

    // The book's days are laid out around the fake clock.
    QDate today() const { return clock.now().date(); }

    ReportsRepository repository{std::make_shared<ReportsApi>(client)};
};

} // namespace

TEST_F(ReportDemoRoutesTest, AnyPeriodHasItsDaysAndAPreviousPeriod)
{
    const QDate from = today().addDays(-6);
    const QDate to = today();
    const ReportsOverview overview = await(repository.getOverview(from, QStringLiteral("all"), to));
    EXPECT_GT(overview.orders, 0);
    EXPECT_GT(overview.netSalesCents, 0);
    ASSERT_TRUE(overview.previous);
    EXPECT_GT(overview.previous->netSalesCents, 0);
    EXPECT_NE(overview.previous->netSalesCents, overview.netSalesCents);

    const Json byDay = await(repository.getSalesByDay(from, to, QStringLiteral("all")));
    EXPECT_EQ(json::member(json::member(byDay, "data"), "series").size(), 7u);
    // The matrix: a column per way the week was paid (cash first, as the payments tab has
    // them), each day's cells adding up to its total.
    const Json matrix = json::member(await(repository.getSalesByDayPayment(from, to)), "data");
    const Json &gateways = json::member(matrix, "gateways");
    const Json payments = json::member(
        json::member(await(repository.getSalesByPayment(from, to, QStringLiteral("all"))), "data"),
        "breakdown");
    ASSERT_EQ(gateways.size(), payments.size());
    EXPECT_EQ(gateways[0], "cash");
    for (std::size_t i = 0; i < gateways.size(); ++i)
        EXPECT_EQ(gateways[i], json::member(payments[i], "gateway"));
    for (const Json &day : json::member(matrix, "days")) {
        std::int64_t cells = 0;
        for (const Json &gateway : gateways)
            cells += reports::asCents(json::member(day, gateway.get<std::string>()));
        EXPECT_EQ(cells, reports::asCents(json::member(day, "total"))) << day.dump();
    }

    // Point-of-sale sales are paid at the till, never by transfer.
    const Json pos = await(repository.getSalesByPayment(from, to, QStringLiteral("pos")));
    const Json &tillPayments = json::member(json::member(pos, "data"), "breakdown");
    ASSERT_FALSE(tillPayments.empty());
    for (const Json &row : tillPayments)
        EXPECT_TRUE(row["gateway"] == "cash" || row["gateway"] == "card") << row.dump();
}

TEST_F(ReportDemoRoutesTest, ExportsAreNamedFilesOfTheirKindWithTheTabsOwnRows)
{
    ReportQuery params;
    params.add(QStringLiteral("from"), QStringLiteral("2024-05-14"))
        .add(QStringLiteral("to"), QStringLiteral("2024-05-20"))
        .add(QStringLiteral("source"), QStringLiteral("all"));
    const ReportExportBytes csv = await(repository.exportReport(
        QStringLiteral("csv"), params, std::nullopt, QStringLiteral("sales-summary")));
    EXPECT_EQ(csv.filename, QStringLiteral("sales-summary_2024-05-14_2024-05-20.csv"));
    EXPECT_TRUE(csv.bytes.startsWith("date,orders,sales,tax\n2024-05-14,")) << csv.bytes.data();
    const ReportExportBytes pdf = await(repository.exportReport(
        QStringLiteral("pdf"), params, std::nullopt, QStringLiteral("sales-summary")));
    EXPECT_EQ(pdf.filename, QStringLiteral("sales-summary_2024-05-14_2024-05-20.pdf"));
    EXPECT_TRUE(pdf.bytes.startsWith("%PDF-"));

    // Another tab's file holds that tab's rows, in CSV or as a PDF of them.
    ReportQuery month;
    month.add(QStringLiteral("from"), today().addDays(-29).toString(Qt::ISODate))
        .add(QStringLiteral("to"), today().toString(Qt::ISODate));
    const ReportExportBytes staff = await(repository.exportReport(
        QStringLiteral("csv"), month, std::nullopt, QStringLiteral("sales-by-staff")));
    const QList<QByteArray> rows = staff.bytes.trimmed().split('\n');
    EXPECT_EQ(rows.value(0), "name,orders,sales,avg_basket");
    const Json members =
        json::member(json::member(await(repository.getSalesByStaff(today().addDays(-29), today(),
                                                                   QStringLiteral("all"))),
                                  "data"),
                     "staff");
    ASSERT_EQ(rows.size(), qsizetype(members.size()) + 1);
    EXPECT_TRUE(rows[1].startsWith(json::textOf(members[0]["name"]).toUtf8() + ','));
    const ReportExportBytes staffPdf = await(repository.exportReport(
        QStringLiteral("pdf"), month, std::nullopt, QStringLiteral("sales-by-staff")));
    EXPECT_TRUE(staffPdf.bytes.startsWith("%PDF-"));
    EXPECT_TRUE(staffPdf.bytes.contains(json::textOf(members[0]["name"]).toUtf8()));
    EXPECT_NE(staffPdf.bytes, pdf.bytes);
}

TEST_F(ReportDemoRoutesTest, ACashierWithoutAReportsScopeIsRefused)
{
    EXPECT_EQ(statusAs("501"), 200);
    EXPECT_EQ(statusAs("502"), 403);
}

TEST_F(ReportDemoRoutesTest, TheMonthsOrdersArePagedFilteredAndGroupedByLine)
{
    const QDate from = today().addDays(-29);
    const QDate to = today();
    const auto pagination = [](const Json &answer) {
        return json::member(json::member(answer, "data"), "pagination");
    };
    const int orders = await(repository.getOverview(from, QStringLiteral("all"), to)).orders;
    ASSERT_GT(orders, 100);
    const int lastPage = (orders + 49) / 50;
    OrdersListFilter filter;
    filter.groupBy = QStringLiteral("order");
    const Json first = await(repository.getOrdersList(from, to, filter));
    EXPECT_EQ(pagination(first),
              (Json{{"current_page", 1}, {"last_page", lastPage}, {"total", orders}}));
    EXPECT_EQ(json::member(json::member(first, "data"), "orders").size(), 50u);
    EXPECT_EQ(json::member(json::member(json::member(first, "data"), "totals"), "orders"), orders);

    filter.page = lastPage;
    const Json last = await(repository.getOrdersList(from, to, filter));
    EXPECT_EQ(json::member(json::member(last, "data"), "orders").size(),
              std::size_t(orders - (lastPage - 1) * 50));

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
    const QDate from = today().addDays(-29);
    const QDate to = today();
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

    // Customers: the 25 asked for are more than the demo's eight; the biggest spender first, a
    // smaller top cut.
    const Json customers = data(await(repository.getCustomerAnalytics(from, to)));
    const Json &top = json::member(customers, "top_customers");
    EXPECT_EQ(top.size(), 8u);
    for (std::size_t i = 1; i < top.size(); ++i)
        EXPECT_GE(cents(top[i - 1], "total_spent"), cents(top[i], "total_spent"));
    const Json &customerTotals = json::member(customers, "totals");
    EXPECT_EQ(reports::asInt(json::member(customerTotals, "new_customers")) +
                  reports::asInt(json::member(customerTotals, "returning_customers")),
              reports::asInt(json::member(customerTotals, "customers")));
    const Json three = await(client->get(QStringLiteral("/api/v1/reports/customer-analytics"),
                                         {{QStringLiteral("from"), from.toString(Qt::ISODate)},
                                          {QStringLiteral("to"), to.toString(Qt::ISODate)},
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
    int daysWith = 0;
    for (QDate day = today().addDays(-27); day <= today(); day = day.addDays(1)) {
        const ReportsOverview overview =
            await(repository.getOverview(day, QStringLiteral("all"), day));
        const Json refunds = json::member(await(repository.getRefunds(day, day)), "data");
        EXPECT_EQ(reports::asInt(json::member(json::member(refunds, "totals"), "returns")),
                  overview.returns)
            << day.toString(Qt::ISODate).toStdString();
        if (overview.returns > 0) {
            ++daysWith;
            continue;
        }
        ++daysWithout;
        for (const char *group : {"by_reason", "by_status", "by_refund_method"})
            EXPECT_TRUE(json::member(refunds, group).empty()) << group;
    }
    EXPECT_GT(daysWithout, 0) << "the four weeks hold a day without refunds";
    EXPECT_GT(daysWith, 0) << "and days with them";
}
