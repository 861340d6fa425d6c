// The profit, sale profitability and expense answers as their tabs read them: six-decimal line
// costs that keep "unknown" apart from 0, margins of any numeric form, the cost source labels,
// the details of a sale and of a refund, and the expense shares.

#include "features/reports/state/expense_report_rows.h"
#include "features/reports/state/profit_report_rows.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

const ReportMoneyFormat kUsd = ReportMoneyFormat::withCode(u"USD"_s);

} // namespace

TEST(ProfitReportRowsTest, LineAmountsKeepSixDecimalsAndUnknownStaysUnknown)
{
    struct Case {
        Json value;
        const char *precise;
        const char *unitCost;
        const char *money;
    };
    const Case cases[] = {
        {12.5, "USD 12.500000", "12.500000", "USD 12.50"},
        {-3.25, "USD -3.250000", "-3.250000", "-USD 3.25"},
        {2, "USD 2.000000", "2.000000", "USD 2.00"},
        {"0.1234567", "USD 0.123457", "0.123457", "USD 0.12"},
        {1234.5, "USD 1234.500000", "1234.500000", "USD 1,234.50"},
        {nullptr, "Unknown / incomplete", "Unknown", "Unknown / incomplete"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(reportPreciseMoney(kUsd, readPreciseAmount(c.value)),
                  QString::fromUtf8(c.precise));
        EXPECT_EQ(reportUnitCost(readPreciseAmount(c.value)), QString::fromUtf8(c.unitCost));
        EXPECT_EQ(accountingMoney(kUsd, readAccountingAmount(c.value)), QString::fromUtf8(c.money));
    }
}

TEST(ProfitReportRowsTest, ProductRowsShowMarginsOfAnyFormAndKeepTheVariantForATap)
{
    const ProfitMarginReport report = ProfitMarginReport::fromAnswer(
        Json{{"data",
              {{"totals", {{"margin_pct", 12.5}, {"units_unknown_cost", 1234.5}}},
               {"products",
                Json::array({Json{{"title", "Tee"}, {"margin_pct", 12.5}, {"variant_id", 42}},
                             Json{{"title", "Gift wrap"}, {"margin_pct", "8"}},
                             Json{{"revenue", 10}}, "not a row"})}}}});
    ASSERT_EQ(report.products.size(), 4);
    EXPECT_EQ(report.products[0].variantId, std::optional<QString>(u"42"_s));
    EXPECT_EQ(report.products[1].variantId, std::nullopt);
    EXPECT_EQ(profitMarginRow(report.products[0], kUsd).value(4), u"12.50%"_s);
    EXPECT_EQ(profitMarginRow(report.products[1], kUsd).value(4), u"8.00%"_s);
    EXPECT_EQ(profitMarginRow(report.products[2], kUsd),
              (QStringList{u"-"_s, u"USD 10.00"_s, u"-"_s, u"-"_s, u"0.00%"_s, u"0"_s}));
    EXPECT_EQ(reportDecimal(report.unitsUnknownCost), u"1,234.5"_s);
    EXPECT_EQ(report.notices.size(), 1) << "the unknown-cost notice comes along";

    const BatchProfitabilityReport batches = BatchProfitabilityReport::fromAnswer(
        Json{{"data",
              {{"batches", Json::array({Json{{"units_sold", 2.5}}, Json{{"units_sold", 2.4}},
                                        Json{{"units_sold", -2.5}}})}}}});
    ASSERT_EQ(batches.batches.size(), 3);
    EXPECT_EQ(batchProfitabilityRow(batches.batches[0], kUsd).value(2), u"3"_s);
    EXPECT_EQ(batchProfitabilityRow(batches.batches[1], kUsd).value(2), u"2"_s);
    EXPECT_EQ(batchProfitabilityRow(batches.batches[2], kUsd).value(2), u"-3"_s);
}

TEST(ProfitReportRowsTest, EveryCostSourceHasItsLabel)
{
    const std::pair<std::optional<QString>, const char *> cases[] = {
        {u"weighted_average_snapshot"_s, "WAC sale snapshot"},
        {u"sale_snapshot"_s, "Sale snapshot"},
        {u"batch_allocation"_s, "Allocated batch cost"},
        {u"legacy_catalogue_estimate"_s, "Legacy catalogue estimate"},
        {u"Batch_Allocation"_s, "Unknown source"},
        {std::nullopt, "Unknown source"},
    };
    for (const auto &[source, label] : cases)
        EXPECT_EQ(costSourceLabel(source), QString::fromUtf8(label))
            << source.value_or(u"none"_s).toStdString();
}

TEST(ProfitReportRowsTest, ASaleHasEighteenDetailLinesAndARefundNineteen)
{
    const Json sale{{"event_type", "sale"},  {"order_number", "5001"},
                    {"order_id", "ord-1"},   {"title", "Tee"},
                    {"cogs", 12.5},          {"profit", -3.25},
                    {"stock_unit", nullptr}, {"stock_unit_cost", 0.5},
                    {"revenue", 1234.5},     {"cost_source", "sale_snapshot"}};
    const QStringList saleLines =
        saleProfitabilityDetails(SaleProfitabilityLine::fromJson(sale), kUsd);
    ASSERT_EQ(saleLines.size(), 18);
    EXPECT_EQ(saleLines[0], u"Order: 5001 (ord-1)"_s);
    EXPECT_EQ(saleLines[5], u"Location: Not recorded"_s);
    EXPECT_EQ(saleLines[6], u"Cost source: Sale snapshot"_s);
    EXPECT_EQ(saleLines[10], u"Material cost per stock unit: 0.500000"_s);
    EXPECT_EQ(saleLines[11], u"Gross merchandise: Unknown / incomplete"_s);
    EXPECT_EQ(saleLines[15], u"Net merchandise revenue: USD 1,234.50"_s);
    EXPECT_EQ(saleLines[16], u"COGS: USD 12.500000"_s);
    EXPECT_EQ(saleLines[17], u"Profit: USD -3.250000"_s);

    struct Case {
        Json restocked;
        Json unknown;
        const char *line;
    };
    const Case refunds[] = {
        {true, false, "Restocked: Yes"},
        {false, false, "Restocked: No"},
        {true, true, "Restocked: Unknown"},
        {"true", nullptr, "Restocked: No"},
    };
    for (const Case &c : refunds) {
        Json refund = sale;
        refund["event_type"] = "refund";
        refund["restocked"] = c.restocked;
        refund["refund_cost_disposition_unknown"] = c.unknown;
        const QStringList lines =
            saleProfitabilityDetails(SaleProfitabilityLine::fromJson(refund), kUsd);
        ASSERT_EQ(lines.size(), 19);
        EXPECT_EQ(lines.last(), QString::fromUtf8(c.line));
    }
}

TEST(ProfitReportRowsTest, ThePageLineAndTheFlaggedRowNoticesFollowTheAnswer)
{
    const SaleProfitabilityReport report = SaleProfitabilityReport::fromAnswer(
        Json{{"data",
              {{"totals",
                {{"revenue", 10},
                 {"cogs", nullptr},
                 {"unknown_cost_rows", 1},
                 {"refund_component_estimate_rows", "2"},
                 {"estimated_cost_rows", "x"}}},
               {"pagination", {{"current_page", 1}, {"last_page", 3}, {"total", 120}}},
               {"lines", Json::array({Json{{"title", "Tee"}, {"quantity", 2.5}}})}}}});
    EXPECT_EQ(report.pagingText(), u"Page 1 of 3 · 120 matching events"_s);
    EXPECT_FALSE(report.hasPrevious());
    EXPECT_TRUE(report.hasNext());
    EXPECT_EQ(accountingMoney(kUsd, report.cogs), u"Unknown / incomplete"_s);
    EXPECT_EQ(
        report.flaggedRowNotices(),
        (QStringList{u"Some costs are unknown. Total COGS and profit are incomplete, not "
                     u"zero."_s,
                     u"Some amount-only refunds have estimated merchandise/tax components."_s}));
    const QStringList row = saleProfitabilityRow(report.lines[0], kUsd);
    ASSERT_EQ(row.size(), 11);
    EXPECT_EQ(row[1], u"-"_s);
    EXPECT_EQ(row[3], u"Tee\n"_s);
    EXPECT_EQ(row[4], u"2.5"_s);
    EXPECT_EQ(row[8], u"Unknown / incomplete"_s);
    EXPECT_EQ(row[10], u"Unknown source"_s);
}

TEST(ProfitReportRowsTest, ExpenseSharesSeriesAndBreakdownsReadLeniently)
{
    const ExpensesReport report = ExpensesReport::fromAnswer(Json{
        {"data",
         {{"series", Json::array({Json{{"date", "2024-07-14"}, {"total", 12}},
                                  Json{{"date", "week 28"}}, Json{{"date", "2024-W28-long"}}})},
          {"by_category", Json::array({Json{{"name", "Rent"}, {"share_pct", 12.34}},
                                       Json{{"name", ""}, {"share_pct", "7.5"}}, Json{}})},
          {"by_vendor", "not a list"},
          {"payments_in_period", {{"count", 3}}}}}});
    ASSERT_EQ(report.series.size(), 3);
    EXPECT_EQ(report.series[0].label, u"7/14"_s);
    EXPECT_EQ(report.series[1].label, u"week 28"_s);
    EXPECT_EQ(report.series[2].label, u"W28-l"_s);
    ASSERT_EQ(report.byCategory.size(), 3);
    EXPECT_EQ(expenseShare(report.byCategory[0].sharePercent), u"12.3%"_s);
    EXPECT_EQ(expenseShare(report.byCategory[1].sharePercent), u"7.5%"_s);
    EXPECT_EQ(report.byCategory[1].label, u"-"_s);
    EXPECT_EQ(expenseShare(report.byCategory[2].sharePercent), u"0.0%"_s);
    EXPECT_TRUE(report.byVendor.isEmpty());
    EXPECT_EQ(report.paymentsCount, 3);
    EXPECT_TRUE(ExpensesReport::fromAnswer(Json::object()).series.isEmpty());
}
