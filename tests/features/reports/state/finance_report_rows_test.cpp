// The tax, refunds, customers and staff reports read once from their answers: rates and hours
// as two decimals whatever they came as, rows in the server's order, odd members "-" or 0, an
// answer without data empty, and the finance money of the selected store's code.

#include "features/reports/state/finance_report_rows.h"

#include "session/auth_state.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

AuthState storeWithCurrency(std::optional<QString> currency)
{
    return AuthState({.status = AuthStatus::staffLoggedIn,
                      .selectedStore = StoreModel(
                          {.id = "7", .name = "Reef Mart", .currency = std::move(currency)}),
                      .selectedStoreBackend = StoreBackend::retail});
}

} // namespace

TEST(FinanceReportRowsTest, RatesAndHoursReadAsTwoDecimalsWhateverTheyCameAs)
{
    struct Case {
        Json value;
        const char *shown;
    };
    const Case cases[] = {{7.5, "7.50"},   {"15", "15.00"},        {nullptr, "0.00"},
                          {"abc", "0.00"}, {"2.5", "2.50"},        {0, "0.00"},
                          {true, "0.00"},  {Json::array(), "0.00"}};
    for (const Case &c : cases) {
        const Json tax = {{"data", {{"by_rate", {{{"rate", c.value}, {"tax", 1}}}}}}};
        const TaxSummaryReport report = TaxSummaryReport::fromAnswer(tax);
        ASSERT_EQ(report.byRate.size(), 1) << c.value.dump();
        EXPECT_EQ(reportTwoDecimals(report.byRate[0].rate), QString::fromUtf8(c.shown))
            << c.value.dump();

        const Json staff = {{"data", {{"staff", {{{"name", "Ali"}, {"hours_worked", c.value}}}}}}};
        const StaffPerformanceReport hours = StaffPerformanceReport::fromAnswer(staff);
        ASSERT_EQ(hours.staff.size(), 1) << c.value.dump();
        EXPECT_EQ(reportTwoDecimals(hours.staff[0].hoursWorked), QString::fromUtf8(c.shown))
            << c.value.dump();
    }
    // A row without a rate reads 0.
    const TaxSummaryReport bare =
        TaxSummaryReport::fromAnswer({{"data", {{"by_rate", {{{"tax", 1}}}}}}});
    ASSERT_EQ(bare.byRate.size(), 1);
    EXPECT_EQ(reportTwoDecimals(bare.byRate[0].rate), u"0.00"_s);
}

TEST(FinanceReportRowsTest, AnAnswerWithoutDataReadsNoFiguresAndNoRows)
{
    for (const Json &answer :
         {Json::object(), Json{{"data", "x"}}, Json{{"data", nullptr}}, Json::array()}) {
        SCOPED_TRACE(answer.dump());
        const TaxSummaryReport tax = TaxSummaryReport::fromAnswer(answer);
        EXPECT_EQ(tax.tax, (ReportMoneyCell{std::nullopt, u"-"_s}));
        EXPECT_EQ(tax.exempt, (ReportMoneyCell{std::nullopt, u"-"_s}));
        EXPECT_TRUE(tax.byRate.isEmpty());
        EXPECT_TRUE(tax.byCountry.isEmpty());

        const RefundsReport refunds = RefundsReport::fromAnswer(answer);
        EXPECT_EQ(refunds.returns, 0);
        EXPECT_EQ(refunds.amountRefunded, (ReportMoneyCell{std::nullopt, u"-"_s}));
        EXPECT_TRUE(refunds.byReason.isEmpty() && refunds.byStatus.isEmpty() &&
                    refunds.byRefundMethod.isEmpty());

        const CustomerAnalyticsReport customers = CustomerAnalyticsReport::fromAnswer(answer);
        EXPECT_EQ(customers.customers, 0);
        EXPECT_EQ(customers.returningCustomers, 0);
        EXPECT_EQ(customers.avgLtv, (ReportMoneyCell{std::nullopt, u"-"_s}));
        EXPECT_TRUE(customers.topCustomers.isEmpty());

        EXPECT_TRUE(StaffPerformanceReport::fromAnswer(answer).staff.isEmpty());
    }
    // Lists that are no array read empty too; totals that are no object read blank.
    const Json odd = {{"data",
                       {{"totals", "x"},
                        {"by_reason", {{"reason", "Damaged"}}},
                        {"by_status", 3},
                        {"top_customers", "x"}}}};
    const RefundsReport refunds = RefundsReport::fromAnswer(odd);
    EXPECT_EQ(refunds.returns, 0);
    EXPECT_TRUE(refunds.byReason.isEmpty());
    EXPECT_TRUE(refunds.byStatus.isEmpty());
    EXPECT_TRUE(CustomerAnalyticsReport::fromAnswer(odd).topCustomers.isEmpty());
}

TEST(FinanceReportRowsTest, RowsKeepTheServersOrderAndReadOddMembersBlank)
{
    const Json refundsAnswer = {
        {"data",
         {{"totals", {{"returns", "3"}, {"amount_refunded", "45.5"}, {"avg_refund", 15.17}}},
          {"by_reason",
           {{{"reason", "Wrong item"}, {"count", 2}, {"total", 30}},
            {{"reason", ""}, {"count", "x"}, {"total", "n/a"}}}},
          {"by_status", {{{"status", "completed"}, {"count", 2.5}, {"total", 45.5}}}},
          {"by_refund_method", {{{"method", "cash"}, {"count", 3}}, "not a row"}}}}};
    const RefundsReport refunds = RefundsReport::fromAnswer(refundsAnswer);
    EXPECT_EQ(refunds.returns, 3);
    EXPECT_EQ(refunds.amountRefunded.cents, 4550);
    EXPECT_EQ(refunds.avgRefund.cents, 1517);
    ASSERT_EQ(refunds.byReason.size(), 2);
    EXPECT_EQ(refunds.byReason[0].label, u"Wrong item"_s);
    EXPECT_EQ(refunds.byReason[0].total.cents, 3000);
    EXPECT_EQ(refunds.byReason[1].label, u"-"_s);
    EXPECT_EQ(refunds.byReason[1].count, 0);
    EXPECT_EQ(refunds.byReason[1].total, (ReportMoneyCell{std::nullopt, u"n/a"_s}));
    ASSERT_EQ(refunds.byStatus.size(), 1);
    EXPECT_EQ(refunds.byStatus[0].count, 3); // halves away from zero
    ASSERT_EQ(refunds.byRefundMethod.size(), 2);
    EXPECT_EQ(refunds.byRefundMethod[0].total, (ReportMoneyCell{std::nullopt, u"-"_s}));
    EXPECT_EQ(refunds.byRefundMethod[1].label, u"-"_s);

    const Json customersAnswer = {{"data",
                                   {{"totals",
                                     {{"customers", 40},
                                      {"new_customers", 10},
                                      {"returning_customers", 30},
                                      {"avg_ltv", "1850"}}},
                                    {"top_customers",
                                     {{{"name", "Aishath Nazeer"},
                                       {"segment", "Champions"},
                                       {"orders", 9},
                                       {"total_spent", 4200.5},
                                       {"last_order_at", "2024-05-20T16:20:00+05:00"}},
                                      {{"name", "Ahmed Rasheed"}}}}}}};
    const CustomerAnalyticsReport customers = CustomerAnalyticsReport::fromAnswer(customersAnswer);
    EXPECT_EQ(customers.newCustomers, 10);
    EXPECT_EQ(customers.avgLtv.cents, 185000);
    ASSERT_EQ(customers.topCustomers.size(), 2);
    // The date as the server sent it.
    EXPECT_EQ(customers.topCustomers[0].lastOrderAt, u"2024-05-20T16:20:00+05:00"_s);
    EXPECT_EQ(customers.topCustomers[0].totalSpent.cents, 420050);
    EXPECT_EQ(customers.topCustomers[1].name, u"Ahmed Rasheed"_s);
    EXPECT_EQ(customers.topCustomers[1].segment, u"-"_s);
    EXPECT_EQ(customers.topCustomers[1].lastOrderAt, u"-"_s);

    const Json taxAnswer = {{"data",
                             {{"by_country",
                               {{{"country", "Maldives"}, {"taxable", 100}, {"tax", 8}},
                                {{"country", "Sri Lanka"}, {"taxable", "4"}}}}}}};
    const TaxSummaryReport tax = TaxSummaryReport::fromAnswer(taxAnswer);
    ASSERT_EQ(tax.byCountry.size(), 2);
    EXPECT_EQ(tax.byCountry[0].country, u"Maldives"_s);
    EXPECT_EQ(tax.byCountry[1].taxable.cents, 400);
    EXPECT_EQ(tax.byCountry[1].tax, (ReportMoneyCell{std::nullopt, u"-"_s}));
}

TEST(FinanceReportRowsTest, TheMoneyCarriesTheStoresCodeAndMvrOnlyWhenThereIsNone)
{
    struct Case {
        AuthState auth;
        const char *shown;
    };
    const Case cases[] = {
        {AuthState(AuthState::Fields{}), "MVR 12.00"},
        {storeWithCurrency(std::nullopt), "MVR 12.00"},
        {storeWithCurrency(u""_s), " 12.00"},
        {storeWithCurrency(u"USD"_s), "USD 12.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(financeReportMoney(c.auth).cents(1200), QString::fromUtf8(c.shown)) << c.shown;
    EXPECT_EQ(financeReportMoney(storeWithCurrency(u"USD"_s)).cents(-123450), u"-USD 1,234.50"_s);
}
