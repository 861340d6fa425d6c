// The sales tab's reports read once from their answers: every amount shows as the report
// formatter shows it, odd members read "-" or 0, and the day-by-payment matrix keeps its
// gateways' order.

#include "features/reports/state/sales_report_rows.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

TEST(SalesReportRowsTest, AnAmountCellShowsWhatTheAnswersValueShows)
{
    const ReportMoneyFormat mvr(std::nullopt);
    struct Case {
        Json value;
        const char *shown;
        double bar;
    };
    for (const Case &c :
         {Case{nullptr, "-", 0}, Case{"12.5", "MVR 12.50", 12.5}, Case{" 7.25 ", "MVR 7.25", 7.25},
          Case{"n/a", "n/a", 0}, Case{12.345, "MVR 12.35", 12.35},
          Case{1234567.891, "MVR 1,234,567.89", 1234567.89}, Case{-0.5, "-MVR 0.50", -0.5},
          Case{true, "true", 0}}) {
        const ReportMoneyCell cell = ReportMoneyCell::read(c.value);
        EXPECT_EQ(formatMoney(mvr, cell), QString::fromUtf8(c.shown)) << c.value.dump();
        EXPECT_EQ(formatMoney(mvr, cell), formatMoney(mvr, c.value)) << c.value.dump();
        EXPECT_DOUBLE_EQ(cell.chartValue(), c.bar) << c.value.dump();
    }
}

TEST(SalesReportRowsTest, ListsThatAreMissingOrNoArrayReadEmptyAndOddRowsReadBlank)
{
    for (const Json &answer :
         {Json::object(), Json{{"data", "x"}}, Json{{"data", {{"series", 3}}}}})
        EXPECT_TRUE(SalesByDayReport::fromAnswer(answer).days.isEmpty()) << answer.dump();

    const Json answer = {
        {"data",
         {{"series",
           {{{"date", "2024-05-20"}, {"orders", "4"}, {"sales", 120.5}, {"tax", "6"}},
            "not a row"}}}}};
    const SalesByDayReport report = SalesByDayReport::fromAnswer(answer);
    ASSERT_EQ(report.days.size(), 2);
    EXPECT_EQ(report.days[0].date, u"2024-05-20"_s);
    EXPECT_EQ(report.days[0].orders, 4);
    EXPECT_EQ(report.days[0].sales.cents, 12050);
    EXPECT_EQ(report.days[0].tax.cents, 600);
    EXPECT_EQ(report.days[1].date, u"-"_s);
    EXPECT_EQ(report.days[1].orders, 0);
    EXPECT_EQ(report.days[1].sales, (ReportMoneyCell{std::nullopt, u"-"_s}));

    const Json hours = {{"data", {{"buckets", {{{"hour", 9}, {"sales", 3}}, {{"sales", 1}}}}}}};
    const SalesByHourReport hourly = SalesByHourReport::fromAnswer(hours);
    ASSERT_EQ(hourly.buckets.size(), 2);
    EXPECT_EQ(hourly.buckets[0].label, u"9"_s);
    EXPECT_EQ(hourly.buckets[1].label, u"01h"_s);
    EXPECT_EQ(hourly.buckets[1].sales.cents, 100);
}

TEST(SalesReportRowsTest, TheMatrixFollowsTheGatewaysWithAText)
{
    const Json answer = {
        {"data",
         {{"gateways", {"cash", "", nullptr, "card"}},
          {"days",
           {{{"date", "2024-05-19"}, {"cash", 10}, {"card", "2.5"}, {"total", 12.5}},
            {{"date", "2024-05-20"}, {"card", "void"}}}},
          {"grand_totals", {{"cash", 10}, {"card", 2.5}, {"total", 12.5}}}}}};
    const SalesByDayPaymentReport report = SalesByDayPaymentReport::fromAnswer(answer);
    EXPECT_EQ(report.gateways, (QStringList{u"cash"_s, u"card"_s}));
    ASSERT_EQ(report.days.size(), 2);
    EXPECT_EQ(report.days[0].byGateway, (QList<ReportMoneyCell>{{1000, {}}, {250, {}}}));
    EXPECT_EQ(report.days[0].total.cents, 1250);
    EXPECT_EQ(report.days[1].byGateway,
              (QList<ReportMoneyCell>{{std::nullopt, u"-"_s}, {std::nullopt, u"void"_s}}));
    EXPECT_EQ(report.grandByGateway, (QList<ReportMoneyCell>{{1000, {}}, {250, {}}}));
    EXPECT_EQ(report.grandTotal.cents, 1250);

    EXPECT_TRUE(SalesByDayPaymentReport::fromAnswer({{"data", {{"days", "x"}}}}).days.isEmpty());
}
