#include "features/reports/state/finance_report_rows.h"

#include "data/models/reports/report_values.h"
#include "session/auth_state.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

using reports::asDouble;
using reports::asInt;
using reports::asMap;
using reports::asString;

const Json &financeData(const Json &answer)
{
    return asMap(json::member(answer, "data"));
}

const Json &financeList(const Json &object, const char *member)
{
    static const Json empty = Json::array();
    const Json &list = json::member(object, member);
    return list.is_array() ? list : empty;
}

ReportMoneyCell moneyOf(const Json &object, const char *member)
{
    return ReportMoneyCell::read(json::member(object, member));
}

QList<RefundGroupRow> refundGroups(const Json &data, const char *member, const char *labelMember)
{
    QList<RefundGroupRow> rows;
    for (const Json &row : financeList(data, member)) {
        rows.append({asString(json::member(row, labelMember)), asInt(json::member(row, "count")),
                     moneyOf(row, "total")});
    }
    return rows;
}

} // namespace

ReportMoneyFormat financeReportMoney(const AuthState &auth)
{
    const std::optional<StoreModel> &store = auth.selectedStore();
    const std::optional<QString> code = store ? store->currency() : std::nullopt;
    return ReportMoneyFormat::withCode(code.value_or(u"MVR"_s));
}

QString reportTwoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

TaxSummaryReport TaxSummaryReport::fromAnswer(const Json &answer)
{
    const Json &data = financeData(answer);
    const Json &totals = asMap(json::member(data, "totals"));
    TaxSummaryReport report{
        moneyOf(totals, "tax"), moneyOf(totals, "taxable"), moneyOf(totals, "exempt"), {}, {}};
    for (const Json &row : financeList(data, "by_rate")) {
        report.byRate.append(
            {asDouble(json::member(row, "rate")), moneyOf(row, "taxable"), moneyOf(row, "tax")});
    }
    for (const Json &row : financeList(data, "by_country")) {
        report.byCountry.append(
            {asString(json::member(row, "country")), moneyOf(row, "taxable"), moneyOf(row, "tax")});
    }
    return report;
}

RefundsReport RefundsReport::fromAnswer(const Json &answer)
{
    const Json &data = financeData(answer);
    const Json &totals = asMap(json::member(data, "totals"));
    return RefundsReport{asInt(json::member(totals, "returns")),
                         moneyOf(totals, "amount_refunded"),
                         moneyOf(totals, "avg_refund"),
                         refundGroups(data, "by_reason", "reason"),
                         refundGroups(data, "by_status", "status"),
                         refundGroups(data, "by_refund_method", "method")};
}

CustomerAnalyticsReport CustomerAnalyticsReport::fromAnswer(const Json &answer)
{
    const Json &data = financeData(answer);
    const Json &totals = asMap(json::member(data, "totals"));
    CustomerAnalyticsReport report{asInt(json::member(totals, "customers")),
                                   asInt(json::member(totals, "new_customers")),
                                   asInt(json::member(totals, "returning_customers")),
                                   moneyOf(totals, "avg_ltv"),
                                   {}};
    for (const Json &row : financeList(data, "top_customers")) {
        report.topCustomers.append({asString(json::member(row, "name")),
                                    asString(json::member(row, "segment")),
                                    asInt(json::member(row, "orders")), moneyOf(row, "total_spent"),
                                    asString(json::member(row, "last_order_at"))});
    }
    return report;
}

StaffPerformanceReport StaffPerformanceReport::fromAnswer(const Json &answer)
{
    StaffPerformanceReport report;
    for (const Json &row : financeList(financeData(answer), "staff")) {
        report.staff.append({asString(json::member(row, "name")),
                             asInt(json::member(row, "orders")), asInt(json::member(row, "items")),
                             moneyOf(row, "sales"), asDouble(json::member(row, "hours_worked")),
                             moneyOf(row, "sales_per_hour")});
    }
    return report;
}

} // namespace kelvra
