// The retail backend's finance reports for the demo stores: tax collected at the 8% GST and on
// the zero-rated goods, by country; the returns by reason, status and refund method; the
// customers with the biggest spenders; and each staff member's sales per hour worked.

#include "support/demo_finance_reports.h"

#include <QtCore/QList>

#include <algorithm>

namespace kelvra::test {

namespace {

double demoFinanceAmount(std::int64_t cents)
{
    return double(cents) / 100.0;
}

// `count` shared out by weight and `cents` by count; the last share takes what rounding left
// (never none of the count), and a share of no count is left out.
Json demoShares(const char *labelKey, std::initializer_list<std::pair<const char *, int>> weights,
                int count, std::int64_t cents)
{
    int weightSum = 0;
    for (const auto &weight : weights)
        weightSum += weight.second;
    Json rows = Json::array();
    int countLeft = count;
    std::int64_t centsLeft = cents;
    int index = 0;
    const int last = int(weights.size()) - 1;
    for (const auto &[label, weight] : weights) {
        const int share = index == last ? countLeft : count * weight / weightSum;
        // No count (a day without refunds) has nothing to share out.
        const std::int64_t amount = index == last ? centsLeft
                                    : count > 0   ? cents * share / count
                                                  : 0;
        countLeft -= share;
        centsLeft -= amount;
        ++index;
        if (share <= 0)
            continue;
        rows.push_back({{labelKey, label}, {"count", share}, {"total", demoFinanceAmount(amount)}});
    }
    return rows;
}

} // namespace

Json demoTaxSummaryReport(const DemoPeriodSales &sales)
{
    // A twentieth of the sales are zero-rated goods; the rest carry 8% GST inside the price.
    const std::int64_t exempt = sales.grossCents / 20;
    const std::int64_t standard = sales.grossCents - exempt;
    const std::int64_t tax = standard * 8 / 108;
    const std::int64_t taxable = standard - tax;
    // Online orders shipped to Sri Lanka.
    const std::int64_t abroadTaxable = taxable / 25;
    const std::int64_t abroadTax = tax / 25;
    return Json{
        {"data",
         {{"totals",
           {{"tax", demoFinanceAmount(tax)},
            {"taxable", demoFinanceAmount(taxable)},
            {"exempt", demoFinanceAmount(exempt)}}},
          {"by_rate",
           Json::array({{{"rate", 8.0},
                         {"taxable", demoFinanceAmount(taxable)},
                         {"tax", demoFinanceAmount(tax)}},
                        {{"rate", 0.0}, {"taxable", demoFinanceAmount(exempt)}, {"tax", 0.0}}})},
          {"by_country", Json::array({{{"country", "Maldives"},
                                       {"taxable", demoFinanceAmount(taxable - abroadTaxable)},
                                       {"tax", demoFinanceAmount(tax - abroadTax)}},
                                      {{"country", "Sri Lanka"},
                                       {"taxable", demoFinanceAmount(abroadTaxable)},
                                       {"tax", demoFinanceAmount(abroadTax)}}})}}}};
}

Json demoRefundsReport(const DemoPeriodSales &, int returns, std::int64_t refundedCents)
{
    const std::int64_t refunded = returns > 0 ? refundedCents : 0;
    return Json{{"data",
                 {{"totals",
                   {{"returns", returns},
                    {"amount_refunded", demoFinanceAmount(refunded)},
                    {"avg_refund", returns > 0 ? demoFinanceAmount(refunded / returns) : 0.0}}},
                  {"by_reason",
                   demoShares("reason", {{"Damaged", 2}, {"Wrong item", 1}, {"Changed mind", 1}},
                              returns, refunded)},
                  {"by_status",
                   demoShares("status", {{"completed", 3}, {"pending", 1}}, returns, refunded)},
                  {"by_refund_method", demoShares("method", {{"cash", 3}, {"original_payment", 2}},
                                                  returns, refunded)}}}};
}

Json demoCustomerAnalyticsReport(const DemoPeriodSales &sales, int top)
{
    const int customers = sales.orders * 2 / 3;
    const int fresh = customers / 4;
    struct Spender {
        const char *name;
        const char *segment;
        int orderShare; // per 100 orders
        int spendShare; // per 1000 of the sales
        int daysAgo;
    };
    const Spender spenders[] = {
        {"Aishath Nazeer", "Champions", 6, 62, 0}, {"Mariyam Shareef", "Loyal", 5, 48, 1},
        {"Ibrahim Moosa", "Loyal", 4, 35, 2},      {"Hassan Waheed", "Potential", 2, 21, 3},
        {"Mohamed Naseem", "Potential", 2, 17, 4}, {"Ahmed Rasheed", "At risk", 1, 9, 6},
        {"Fathimath Ali", "New", 1, 5, 0},
    };
    Json list = Json::array();
    for (const Spender &spender : spenders) {
        if (int(list.size()) >= top)
            break;
        const QDate last = sales.to.addDays(-std::min(spender.daysAgo, sales.days - 1));
        list.push_back(
            {{"name", spender.name},
             {"segment", spender.segment},
             {"orders", std::max(1, sales.orders * spender.orderShare / 100)},
             {"total_spent", demoFinanceAmount(sales.grossCents * spender.spendShare / 1000)},
             {"last_order_at",
              (last.toString(Qt::ISODate) + QStringLiteral("T16:20:00+05:00")).toStdString()}});
    }
    return Json{{"data",
                 {{"totals",
                   {{"customers", customers},
                    {"new_customers", fresh},
                    {"returning_customers", customers - fresh},
                    {"avg_ltv",
                     customers > 0 ? demoFinanceAmount(sales.grossCents * 3 / customers) : 0.0}}},
                  {"top_customers", list}}}};
}

Json demoStaffPerformanceReport(const DemoPeriodSales &sales)
{
    // The same split as the sales by staff report.
    const int first = sales.orders * 3 / 5;
    const std::int64_t firstSales = sales.grossCents * 3 / 5;
    const auto member = [](const char *name, int orders, std::int64_t cents, int tenthHours) {
        return Json{
            {"name", name},
            {"orders", orders},
            {"items", orders * 5 / 2},
            {"sales", demoFinanceAmount(cents)},
            {"hours_worked", double(tenthHours) / 10.0},
            {"sales_per_hour", tenthHours > 0 ? demoFinanceAmount(cents * 10 / tenthHours) : 0.0}};
    };
    return Json{
        {"data",
         {{"staff", Json::array({member("Mariyam Shareef", first, firstSales, sales.days * 75),
                                 member("Ali Hameed", sales.orders - first,
                                        sales.grossCents - firstSales, sales.days * 60)})}}}};
}

} // namespace kelvra::test
