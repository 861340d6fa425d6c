// The stock answers as the Inventory and Reconciliation tabs read them: the valuation's alerts
// and at most ten detail lines, alternative keys tried only when absent, quantities to four
// decimals that keep "unknown", a row's exception text, and the evidence of one source only.

#include "features/reports/state/stock_report_rows.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

const ReportMoneyFormat kStockUsd = ReportMoneyFormat::withCode(u"USD"_s);

Json valuationWith(int errorRows, int errorItems)
{
    Json items = Json::array();
    for (int i = 0; i < errorItems; ++i)
        items.push_back({{"product_title", "Dates"}, {"retail_valuation_error", "no weight"}});
    items.push_back(Json{{"retail_valuation_error", "bad unit"}});
    return Json{{"data",
                 {{"totals",
                   {{"units", 12},
                    {"units_unknown_cost", 2.5},
                    {"retail_valuation_error_rows", errorRows}}},
                  {"items", items}}}};
}

} // namespace

TEST(StockReportRowsTest, TheValuationAlertsAndAtMostTenDetailLines)
{
    const InventoryValuationReport report =
        InventoryValuationReport::fromAnswer(valuationWith(3, 15));
    EXPECT_EQ(report.unitsOnHand, 12) << "units when units_on_hand is absent";
    ASSERT_EQ(report.alerts.size(), 2);
    EXPECT_EQ(report.alerts[0],
              u"2.5 physical units have unknown cost and are excluded from cost valuation."_s);
    EXPECT_TRUE(report.alerts[1].startsWith(u"Retail valuation is incomplete for 3 rows"_s));
    EXPECT_EQ(report.retailErrorDetails.size(), 10);
    EXPECT_EQ(report.retailErrorDetails[0], u"Dates: no weight"_s);
    EXPECT_EQ(report.notices.size(), 1) << "the shared unknown-cost notice";

    // No alert, no detail line, whatever the items hold; an untitled item reads "Product".
    EXPECT_TRUE(
        InventoryValuationReport::fromAnswer(valuationWith(0, 15)).retailErrorDetails.isEmpty());
    EXPECT_EQ(InventoryValuationReport::fromAnswer(valuationWith(1, 0)).retailErrorDetails,
              QStringList{u"Product: bad unit"_s});
    const InventoryValuationReport none = InventoryValuationReport::fromAnswer(Json{{"data", 7}});
    EXPECT_TRUE(none.alerts.isEmpty());
    EXPECT_EQ(formatMoney(kStockUsd, none.costValue), u"-"_s);
}

TEST(StockReportRowsTest, AlternativeKeysAreTriedOnlyWhenAbsent)
{
    const InventoryGroupedReport tags = InventoryGroupedReport::fromAnswer(
        Json{{"data",
              {{"tags", Json::array({Json{{"tag", "local"}, {"units_on_hand", 2.5}},
                                     Json{{"name", ""}, {"tag", "hidden"}}})}}}});
    ASSERT_EQ(tags.rows.size(), 2);
    EXPECT_EQ(tags.rows[0].name, u"local"_s);
    EXPECT_EQ(tags.rows[0].units, u"3"_s);
    EXPECT_EQ(tags.rows[1].name, u"-"_s) << "an empty name does not fall through";

    const InventoryOutOfStockReport out = InventoryOutOfStockReport::fromAnswer(
        Json{{"data", {{"items", Json::array({Json{}, Json{}, Json{}, Json{}})}}}});
    EXPECT_EQ(out.variantsOut, u"4"_s);
    const InventoryDeadStockReport dead = InventoryDeadStockReport::fromAnswer(
        Json{{"data",
              {{"items", Json::array({Json{{"on_hand", -2.5}},
                                      Json{{"days_since_last_sale", 9}, {"cost_value", 3}}})}}}});
    ASSERT_EQ(dead.rows.size(), 2);
    EXPECT_EQ(dead.rows[0].cells.value(4), u"-3"_s);
    EXPECT_EQ(dead.rows[0].cells.value(6), u"0"_s);
    EXPECT_EQ(formatMoney(kStockUsd, dead.rows[0].value), u"-"_s);
    EXPECT_EQ(dead.rows[1].cells.value(6), u"9"_s);
    EXPECT_EQ(formatMoney(kStockUsd, dead.rows[1].value), u"USD 3.00"_s);

    const InventoryLowStockReport low = InventoryLowStockReport::fromAnswer(
        Json{{"data", {{"threshold", 5}, {"items", Json::array({Json{{"available", "7"}}})}}}});
    EXPECT_EQ(low.rows.value(0), (QStringList{u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"7"_s, u"5"_s}));
}

TEST(StockReportRowsTest, ReconciliationQuantitiesKeepFourDecimalsAndUnknown)
{
    const std::pair<Json, const char *> cases[] = {
        {12.5, "12.5"}, {3, "3"},         {0.123456, "0.1235"},
        {-2, "-2"},     {"7.25", "7.25"}, {nullptr, "Unknown / incomplete"},
    };
    for (const auto &[value, shown] : cases)
        EXPECT_EQ(reconciliationQuantity(value), QString::fromUtf8(shown)) << value.dump();
}

TEST(StockReportRowsTest, ARowShowsItsFirstExceptionAndOpensOnlyItsOwnMovements)
{
    const InventoryReconciliationReport report = InventoryReconciliationReport::fromAnswer(Json{
        {"data",
         {{"tracking", {{"period_incomplete", "true"}}},
          {"totals", {{"exception_rows", 2}, {"opening_cost", 10}}},
          {"items",
           Json::array({Json{{"variant_id", "v-1"},
                             {"location_id", "a"},
                             {"product_title", "Tuna"},
                             {"location_name", "Main floor"},
                             {"untracked_change_detected", true},
                             {"quantity_mismatch", true},
                             {"opening_quantity", 0.123456}},
                        Json{{"variant_id", "v-1"},
                             {"location_id", "b"},
                             {"warnings", Json::array({"unit", "late count"})}},
                        Json{{"quantity_mismatch", true}}, Json{{"warnings", Json::array()}}})},
          {"movements",
           Json::array(
               {Json{{"variant_id", "v-1"},
                     {"location_id", "a"},
                     {"quantity_delta", -2},
                     {"unit_cost", nullptr}},
                Json{{"variant_id", "v-1"}, {"location_id", "b"}, {"quantity_delta", 5}},
                Json{{"variant_id", "v-1"}, {"location_id", "a"}, {"quantity_delta", 1.5}}})}}}});
    EXPECT_FALSE(report.periodIncomplete) << "only the value true";
    EXPECT_EQ(report.trackingStartedAt, std::nullopt);
    EXPECT_EQ(report.exceptionRows, std::optional<QString>(u"2"_s));
    ASSERT_EQ(report.items.size(), 4);
    EXPECT_EQ(report.items[0].exceptionText, u"Untracked change"_s);
    EXPECT_EQ(report.items[1].exceptionText, u"unit, late count"_s);
    EXPECT_EQ(report.items[2].exceptionText, u"Mismatch"_s);
    EXPECT_EQ(report.items[3].exceptionText, u"None recorded"_s);
    const QStringList row = reconciliationRow(report.items[3], kStockUsd);
    ASSERT_EQ(row.size(), 15);
    EXPECT_EQ(row[1], u"-"_s);
    EXPECT_EQ(row[3], u"Unknown / incomplete"_s);
    EXPECT_EQ(row[12], u"Unknown / incomplete"_s);
    EXPECT_EQ(reconciliationRow(report.items[0], kStockUsd)[3], u"0.1235"_s);

    const QStringList first = reconciliationDetails(report, report.items[0], kStockUsd);
    EXPECT_EQ(reconciliationDetailsTitle(report.items[0]), u"Tuna · Main floor"_s);
    ASSERT_EQ(first.size(), 14);
    EXPECT_EQ(first[11], u"Movement evidence (signed deltas / recorded costs):"_s);
    EXPECT_EQ(first[12],
              u"variant_id: v-1 · location_id: a · quantity_delta: -2 · unit_cost: Unknown"_s);
    EXPECT_EQ(first[13], u"variant_id: v-1 · location_id: a · quantity_delta: 1.5"_s);
    // Two sources without keys are the same source: neither has movements here.
    const QStringList none = reconciliationDetails(report, report.items[2], kStockUsd);
    EXPECT_EQ(none.last(), u"No movement evidence in this period."_s);
    EXPECT_EQ(none[6], u"Observed at: Unknown"_s);
}
