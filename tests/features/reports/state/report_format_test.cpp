// What the report screens show of an answer: the money format, the change against the
// previous period, labels, payment names, the server's notices, the bar chart's geometry,
// which tabs each scope sees and when the store's settings add the insurance tab.

#include "features/reports/state/report_format.h"
#include "features/reports/state/report_list_rows.h"

#include "data/models/reports/report_values.h"
#include "features/reports/state/report_tabs_provider.h"
#include "foundation/state/provider_container.h"
#include "session/auth_state.h"
#include "support/scoped_time_zone.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kelvra;
using namespace Qt::StringLiterals;

TEST(ReportFormatTest, MoneyReadsAnyValueAndWritesTheStoreCode)
{
    const ReportMoneyFormat mvr(std::nullopt);
    const ReportMoneyFormat usd(u"USD"_s);
    EXPECT_EQ(mvr.cents(123450), u"MVR 1,234.50"_s);
    EXPECT_EQ(mvr.cents(-1200), u"-MVR 12.00"_s);
    EXPECT_EQ(usd.cents(0), u"USD 0.00"_s);
    // The grouping at each length, and the smallest amounts.
    const std::pair<std::int64_t, const char *> amounts[] = {
        {5, "MVR 0.05"},
        {-5, "-MVR 0.05"},
        {99999, "MVR 999.99"},
        {100000, "MVR 1,000.00"},
        {-100000000, "-MVR 1,000,000.00"},
        {12345678901, "MVR 123,456,789.01"},
        {std::numeric_limits<std::int64_t>::max(), "MVR 92,233,720,368,547,758.07"},
        {std::numeric_limits<std::int64_t>::min(), "-MVR 92,233,720,368,547,758.07"},
    };
    for (const auto &[cents, shown] : amounts)
        EXPECT_EQ(mvr.cents(cents), QString::fromUtf8(shown)) << cents;
    struct Case {
        Json value;
        const char *shown;
    };
    for (const Case &c : {Case{nullptr, "-"}, Case{"12.5", "MVR 12.50"}, Case{"n/a", "n/a"},
                          Case{1234567.891, "MVR 1,234,567.89"}, Case{-0.5, "-MVR 0.50"}}) {
        EXPECT_EQ(formatMoney(mvr, c.value), QString::fromUtf8(c.shown)) << c.value.dump();
    }
}

TEST(ReportFormatTest, ValueReadersNeverFail)
{
    using namespace kelvra::reports;
    EXPECT_EQ(asInt(2.5), 3);
    EXPECT_EQ(asInt(-2.5), -3);
    EXPECT_EQ(asInt("7"), 7);
    EXPECT_EQ(asInt("7.0"), 0);
    EXPECT_EQ(asInt("abc"), 0);
    EXPECT_EQ(asInt(nullptr), 0);
    EXPECT_EQ(asDouble("19.5"), 19.5);
    EXPECT_EQ(asDouble("x"), 0.0);
    EXPECT_EQ(asString(""), u"-"_s);
    EXPECT_EQ(asString(nullptr), u"-"_s);
    EXPECT_EQ(asString(7), u"7"_s);
    EXPECT_TRUE(asMap(Json::array({1})).empty());
    EXPECT_EQ(dateOnly(QDate(2024, 3, 7)), u"2024-03-07"_s);
}

TEST(ReportFormatTest, TheChangeIsMeasuredAgainstThePreviousSize)
{
    struct Case {
        std::int64_t current;
        std::optional<std::int64_t> previous;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {125000, 100000, u"vs prev: +25.0%"_s},
        {90000, 100000, u"vs prev: -10.0%"_s},
        {100000, 100000, u"vs prev: 0.0%"_s},
        {-10000, -20000, u"vs prev: +50.0%"_s},
        {0, 0, u"vs prev: 0%"_s},
        {500, 0, u"vs prev: new"_s},
        {2, 3, u"vs prev: -33.3%"_s},
        {500, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(reportDelta(c.current, c.previous), c.text) << c.current;
}

TEST(ReportFormatTest, LabelsOfDaysHoursAndPaymentMethods)
{
    EXPECT_EQ(reportShortDate(u"2024-03-05"_s), u"3/5"_s);
    EXPECT_EQ(reportShortDate(u"2024-03-14T10:00:00Z"_s), u"3/14"_s);
    EXPECT_EQ(reportShortDate(u"week 2024-03-05"_s), u"2024-"_s);
    EXPECT_EQ(reportShortDate(u"-"_s), u"-"_s);
    EXPECT_EQ(reportHourLabel(3, Json{{"hour", 7}}), u"7"_s);
    EXPECT_EQ(reportHourLabel(3, Json{{"label", "7am"}}), u"7am"_s);
    EXPECT_EQ(reportHourLabel(0, Json::object()), u"00h"_s);
    EXPECT_EQ(reportHourLabel(2, Json::object()), u"02h"_s);
    EXPECT_EQ(humanizeGateway(u"bank_transfer"_s), u"Bank Transfer"_s);
    EXPECT_EQ(humanizeGateway(u"CASH"_s), u"Cash"_s);
    EXPECT_EQ(humanizeGateway(u"__gift  card_"_s), u"Gift Card"_s);
}

TEST(ReportFormatTest, NoticesTellEstimatedCostsAndCutPreviews)
{
    const QString truncatedTail = u". Export the complete report for all rows."_s;
    struct Case {
        const char *name;
        Json report;
        QStringList notices;
    };
    const Case cases[] = {
        {"no flags", Json{{"data", {{"rows", Json::array()}}}}, {}},
        {"estimated units",
         Json{{"data", {{"totals", {{"units_estimated_cost", 1234.5}}}}}},
         {u"Estimated historical cost: 1,234.5 units use estimated costs. COGS and Gross Profit "
          u"may differ from actual historical costs."_s}},
        {"zero, negative or text counts say nothing",
         Json{{"data",
               {{"totals",
                 {{"units_estimated_cost", 0},
                  {"units_unknown_cost", -3},
                  {"refunds_estimated_components", "x"}}}}}},
         {}},
        {"meta truncated text, no rows",
         Json{{"meta", {{"truncated", "true"}}}, {"data", Json::object()}},
         {u"Report preview truncated"_s + truncatedTail}},
        {"rows shown of total",
         Json{{"data", {{"is_truncated", true}, {"rows_returned", 500}, {"rows_total", 1200}}}},
         {u"Report preview truncated (500 of 1200 rows shown)"_s + truncatedTail}},
        {"rows shown alone, as it came",
         Json{{"data", {{"is_truncated", 1}, {"rows_returned", 500.0}}}},
         {u"Report preview truncated (500.0 rows shown)"_s + truncatedTail}},
        {"the inner meta wins",
         Json{{"meta", {{"truncated", true}}}, {"data", {{"meta", {{"truncated", false}}}}}},
         {}},
        {"the text 1 and the number 2 are no flag",
         Json{{"data", {{"is_truncated", "1"}, {"meta", {{"truncated", 2}}}}}},
         {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(reportDataNotices(c.report), c.notices) << c.name;
}

TEST(ReportFormatTest, AnAnswerThatIsNoMapCarriesNoNotices)
{
    const Json truncated{{"data", {{"is_truncated", true}}}};
    EXPECT_EQ(reportMapNotices(truncated), reportDataNotices(truncated));
    EXPECT_FALSE(reportMapNotices(truncated).isEmpty());
    for (const Json &answer : {Json(), Json::array({truncated}), Json("truncated")})
        EXPECT_TRUE(reportMapNotices(answer).isEmpty()) << answer.dump();
}

TEST(ReportFormatTest, BarChartGeometry)
{
    QList<double> values;
    for (int i = 0; i < 30; ++i)
        values.append(i + 1);
    const SeriesBarLayout layout = seriesBarLayout(values, 300, 140);
    EXPECT_DOUBLE_EQ(layout.slot, 10);
    EXPECT_DOUBLE_EQ(layout.barWidth, 7);
    EXPECT_EQ(layout.labelStep, 3);
    EXPECT_TRUE(layout.labelShown[0]);
    EXPECT_FALSE(layout.labelShown[1]);
    EXPECT_TRUE(layout.labelShown[3]);
    EXPECT_DOUBLE_EQ(layout.bars[29].height(), 116);
    EXPECT_DOUBLE_EQ(layout.bars[29].bottom(), 116);
    EXPECT_DOUBLE_EQ(layout.bars[0].left(), 1.5);
    EXPECT_EQ(seriesBarAt(layout, 15), 1);
    EXPECT_EQ(seriesBarAt(layout, 305), -1);

    const SeriesBarLayout flat = seriesBarLayout({0, 0, -4}, 300, 140);
    for (const QRectF &bar : flat.bars)
        EXPECT_TRUE(bar.isEmpty());
    EXPECT_EQ(flat.labelShown, (QList<bool>{true, true, true}));

    // Few wide slots: bars stop at 40 pixels; many narrow ones keep 3.
    EXPECT_DOUBLE_EQ(seriesBarLayout({1}, 300, 140).barWidth, 40);
    EXPECT_DOUBLE_EQ(seriesBarLayout(QList<double>(200, 1), 300, 140).barWidth, 3);
}

TEST(ReportFormatTest, EachScopeSeesItsTabs)
{
    const auto titles = [](QStringList permissions, bool insurance) {
        QStringList shown;
        for (const ReportTabEntry &entry :
             reportTabsFor(AuthState({.permissions = permissions}), insurance))
            shown << entry.title;
        return shown;
    };
    EXPECT_EQ(titles({u"reports:profit:read"_s}, false),
              (QStringList{u"Profitability"_s, u"Sale details"_s}));
    EXPECT_EQ(
        titles({u"reports:profit:read"_s, u"reports:inventory:read"_s}, false),
        (QStringList{u"Inventory"_s, u"Profitability"_s, u"Sale details"_s, u"Reconciliation"_s}));
    EXPECT_EQ(titles({u"reports:inventory:read"_s}, false), (QStringList{u"Inventory"_s}));
    EXPECT_EQ(titles({u"reports:sales:read"_s}, true),
              (QStringList{u"Sales"_s, u"Orders"_s, u"Insurance"_s, u"Products"_s, u"Staff"_s}));
    EXPECT_EQ(titles({u"reports:read"_s}, true).size(), 14);
    EXPECT_EQ(titles({u"reports:read"_s}, false).size(), 13);
    EXPECT_TRUE(titles({}, true).isEmpty());
}

TEST(ReportFormatTest, InsuranceShowsOnlyOnceTheSettingsSayTrue)
{
    struct Case {
        const char *name;
        AsyncValue<InsuranceSettings> settings;
        bool on;
    };
    const Case cases[] = {
        {"loading", AsyncValue<InsuranceSettings>::loading(), false},
        {"failed",
         AsyncValue<InsuranceSettings>::error(std::make_exception_ptr(std::runtime_error("down"))),
         false},
        {"true",
         AsyncValue<InsuranceSettings>::data(
             InsuranceSettings::fromJson(Json{{"insurance_enabled", true}})),
         true},
        {"the text true",
         AsyncValue<InsuranceSettings>::data(
             InsuranceSettings::fromJson(Json{{"insurance_enabled", "true"}})),
         false},
        {"missing",
         AsyncValue<InsuranceSettings>::data(InsuranceSettings::fromJson(Json::object())), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(reportsInsuranceOn(c.settings), c.on) << c.name;
}

TEST(ReportFormatTest, TheTabScreensFollowTheSignedInScopes)
{
    ProviderContainer container;
    auto auth = test::overrideAuth(container, test::retailStaffSession({u"reports:tax:read"_s}));
    EXPECT_EQ(container.read(reportTabScreensProvider),
              (QStringList{u"TaxReportTab"_s, u"RefundsReportTab"_s}));
    auth->set(test::retailStaffSession({u"reports:sales:read"_s}));
    EXPECT_EQ(container.read(reportTabScreensProvider),
              (QStringList{u"SalesReportsTab"_s, u"OrdersListReportTab"_s, u"SalesByProductTab"_s,
                           u"StaffReportTab"_s}));
    auth->set(test::retailStaffSession({}));
    EXPECT_TRUE(container.read(reportTabScreensProvider).isEmpty());
}

TEST(ReportFormatTest, OrdersListRowsReadEveryMemberLeniently)
{
    const test::ScopedTimeZone karachi("Asia/Karachi"); // UTC+5
    const ReportMoneyFormat mvr(std::nullopt);
    const Json order{{"created_at", "2025-01-31T10:07:00Z"},
                     {"order_number", "1042"},
                     {"financial_status", "partially_refunded"},
                     {"fulfillment_status", "unfulfilled"},
                     {"gateway", "cash_on_delivery"},
                     {"source", "POS"},
                     {"customer_name", "Aisha"},
                     {"staff_name", ""},
                     {"items_count", 2.5},
                     {"units_count", "3.6"},
                     {"subtotal", "12.5"},
                     {"discounts", "n/a"},
                     {"tax", 1.2},
                     {"tip", 0}};
    EXPECT_EQ(
        reportOrderRow(ReportOrdersListRow::orderFromJson(order), mvr),
        (QStringList{u"1/31/2025 3:07 PM"_s, u"1042"_s, u"Partially Refunded"_s, u"Unfulfilled"_s,
                     u"Cash On Delivery"_s, u"Pos"_s, u"Aisha"_s, u"-"_s, u"3"_s, u"4"_s,
                     u"MVR 12.50"_s, u"n/a"_s, u"MVR 1.20"_s, u"-"_s, u"MVR 0.00"_s, u"-"_s}));

    const Json line{{"created_at", "yesterday"},
                    {"title", "Tea"},
                    {"sku", "T-1"},
                    {"quantity", 2},
                    {"line_total", 7}};
    const QStringList cells = reportLineRow(ReportOrdersListRow::lineFromJson(line), mvr);
    ASSERT_EQ(cells.size(), 17);
    EXPECT_EQ(cells.mid(0, 2), (QStringList{u"yesterday"_s, u"-"_s}));
    EXPECT_EQ(cells.mid(8), (QStringList{u"Tea"_s, u"-"_s, u"T-1"_s, u"2"_s, u"-"_s, u"-"_s, u"-"_s,
                                         u"-"_s, u"MVR 7.00"_s}));
    // Not an object: every cell reads as missing.
    const ReportOrdersListRow odd = ReportOrdersListRow::orderFromJson(Json("x"));
    EXPECT_EQ(reportOrderRow(odd, mvr).first(), u"-"_s);
    EXPECT_EQ(reportOrderRow(odd, mvr).size(), 16);
}

TEST(ReportFormatTest, TheOrdersListShowsItsTotalsAndTheRowsOfItsGrouping)
{
    const ReportMoneyFormat mvr(std::nullopt);
    const Json answer{{"data",
                       {{"totals",
                         {{"orders", "3"},
                          {"lines", 2.5},
                          {"units", "4.5"},
                          {"subtotal", 30},
                          {"discounts", "n/a"},
                          {"total", "31.456"}}},
                        {"orders", {{{"order_number", "1"}}, {{"order_number", "2"}}}},
                        {"lines", {{{"title", "Tea"}}}}}}};
    const ReportOrdersListAnswer read = ReportOrdersListAnswer::fromAnswer(answer);
    const ReportOrdersListView byOrder = reportOrdersListView(read, false, mvr);
    EXPECT_EQ(
        (QStringList{byOrder.orders, byOrder.lines, byOrder.units, byOrder.subtotal,
                     byOrder.discounts, byOrder.tax, byOrder.total}),
        (QStringList{u"3"_s, u"3"_s, u"5"_s, u"MVR 30.00"_s, u"n/a"_s, u"-"_s, u"MVR 31.46"_s}));
    ASSERT_EQ(byOrder.rows.size(), 2);
    EXPECT_EQ(byOrder.rows[1][1], u"2"_s);
    EXPECT_EQ(byOrder.rows[1].size(), 16);
    const ReportOrdersListView byLine = reportOrdersListView(read, true, mvr);
    ASSERT_EQ(byLine.rows.size(), 1);
    EXPECT_EQ(byLine.rows[0][8], u"Tea"_s);

    // No data, or a list that is no array: zero counts, missing amounts and no rows.
    for (const Json &odd : {Json::object(), Json{{"data", {{"orders", "x"}, {"totals", 5}}}}}) {
        const ReportOrdersListView view =
            reportOrdersListView(ReportOrdersListAnswer::fromAnswer(odd), false, mvr);
        EXPECT_EQ(view.orders, u"0"_s) << odd.dump();
        EXPECT_EQ(view.total, u"-"_s) << odd.dump();
        EXPECT_TRUE(view.rows.isEmpty()) << odd.dump();
    }
}

TEST(ReportFormatTest, PagingFollowsTheAnswerElseTheAskedPage)
{
    const Json paged{{"data",
                      {{"orders", Json::array({Json::object()})},
                       {"pagination", {{"current_page", 2}, {"last_page", 7}, {"total", 312}}}}}};
    const ReportPaging middle = reportPaging(paged, "orders", 5, u"orders"_s);
    EXPECT_EQ(
        reportPaging(ReportOrdersListAnswer::fromAnswer(paged).orderPages, 5, u"orders"_s).text,
        middle.text)
        << "the read answer pages as the answer does";
    EXPECT_EQ(middle.text, u"Page 2 of 7  (312 orders)"_s);
    EXPECT_TRUE(middle.hasPrevious());
    EXPECT_TRUE(middle.hasNext());

    // No pagination: the asked page, one page, this page's rows.
    const Json bare{{"data", {{"lines", Json::array({Json::object(), Json::object()})}}}};
    const ReportPaging alone = reportPaging(bare, "lines", 4, u"lines"_s);
    EXPECT_EQ(reportPaging(ReportOrdersListAnswer::fromAnswer(bare).linePages, 4, u"lines"_s).text,
              alone.text);
    EXPECT_EQ(alone.text, u"Page 4 of 1  (2 lines)"_s);
    EXPECT_FALSE(alone.hasNext());
    EXPECT_EQ(reportPaging(Json::object(), "orders", 1, u"orders"_s).text,
              u"Page 1 of 1  (0 orders)"_s);
}

TEST(ReportFormatTest, ProductRowsPercentagesAndPagingByMeta)
{
    const ReportMoneyFormat mvr(std::nullopt);
    struct Percent {
        Json value;
        const char *shown;
    };
    for (const Percent &c : {Percent{12.5, "12.50%"}, Percent{"7", "7.00%"},
                             Percent{nullptr, "0.00%"}, Percent{"abc", "0.00%"}})
        EXPECT_EQ(reportPercent(c.value), QString::fromUtf8(c.shown)) << c.value.dump();

    const Json row{{"product_title", "Green tea"},
                   {"variant_title", "25 bags"},
                   {"orders", 3},
                   {"units_sold", 4.6},
                   {"net_revenue", "12.5"},
                   {"margin_pct", "7"}};
    const ReportProductRow read = ReportProductRow::fromJson(row);
    const QStringList byProduct = reportProductRow(read, mvr, false);
    EXPECT_EQ(byProduct, (QStringList{u"Green tea"_s, u"-"_s, u"3"_s, u"5"_s, u"-"_s, u"-"_s,
                                      u"MVR 12.50"_s, u"-"_s, u"-"_s, u"7.00%"_s, u"-"_s}));
    EXPECT_EQ(reportProductRow(read, mvr, true).size(), 12);
    EXPECT_EQ(reportProductRow(read, mvr, true)[1], u"25 bags"_s);
    Json titled = row;
    titled["title"] = "";
    EXPECT_EQ(reportProductRow(ReportProductRow::fromJson(titled), mvr, false).first(), u"-"_s)
        << "an empty title wins";

    // Rows under "products"; the paging in the top-level meta, unless the data has its own.
    Json answer{{"data", {{"products", Json::array({Json::object(), Json::object()})}}},
                {"meta", {{"current_page", 1}, {"last_page", 3}, {"total", 120}}}};
    const auto pagingOf = [](const Json &answer) {
        return reportPaging(ReportSalesByProductAnswer::fromAnswer(answer).pages, 1, u"rows"_s);
    };
    EXPECT_EQ(ReportSalesByProductAnswer::fromAnswer(answer).rows.size(), 2);
    EXPECT_EQ(pagingOf(answer).text, u"Page 1 of 3  (120 rows)"_s);
    answer["data"]["pagination"] = Json{{"current_page", 2}, {"last_page", 2}, {"total", 60}};
    EXPECT_EQ(pagingOf(answer).text, u"Page 2 of 2  (60 rows)"_s);
}
