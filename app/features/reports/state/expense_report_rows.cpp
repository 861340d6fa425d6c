#include "features/reports/state/expense_report_rows.h"

#include "data/models/reports/report_values.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

using reports::asDouble;
using reports::asInt;
using reports::asMap;
using reports::asString;

const Json &expenseList(const Json &object, const char *member)
{
    static const Json empty = Json::array();
    const Json &list = json::member(object, member);
    return list.is_array() ? list : empty;
}

ReportMoneyCell expenseMoney(const Json &object, const char *member)
{
    return ReportMoneyCell::read(json::member(object, member));
}

QList<ExpenseBreakdownRow> expenseRows(const Json &object, const char *member,
                                       const char *labelMember)
{
    QList<ExpenseBreakdownRow> rows;
    for (const Json &entry : expenseList(object, member)) {
        const Json &row = asMap(entry);
        rows.append({asString(json::member(row, labelMember)), asInt(json::member(row, "count")),
                     expenseMoney(row, "total"), expenseMoney(row, "paid"),
                     expenseMoney(row, "outstanding"), asDouble(json::member(row, "share_pct"))});
    }
    return rows;
}

} // namespace

ExpensesReport ExpensesReport::fromAnswer(const Json &answer)
{
    const Json &data = asMap(json::member(answer, "data"));
    const Json &totals = asMap(json::member(data, "totals"));
    ExpensesReport report;
    report.total = expenseMoney(totals, "total");
    report.paid = expenseMoney(totals, "paid");
    report.outstanding = expenseMoney(totals, "outstanding");
    report.average = expenseMoney(totals, "avg_expense");
    report.voidedAmount = expenseMoney(totals, "voided_amount");
    report.count = asInt(json::member(totals, "count"));
    report.voidedCount = asInt(json::member(totals, "voided_count"));
    for (const Json &entry : expenseList(data, "series")) {
        const Json &point = asMap(entry);
        const QString date = asString(json::member(point, "date"));
        report.series.append(
            {date == u"-"_s ? date : reportShortDate(date), expenseMoney(point, "total")});
    }
    report.byCategory = expenseRows(data, "by_category", "name");
    report.byVendor = expenseRows(data, "by_vendor", "name");
    report.byStatus = expenseRows(data, "by_status", "status");
    report.byPaymentStatus = expenseRows(data, "by_payment_status", "payment_status");
    const Json &payments = asMap(json::member(data, "payments_in_period"));
    report.paymentsCount = asInt(json::member(payments, "count"));
    report.paymentsByMethod = expenseRows(payments, "by_method", "method");
    report.notices = reportDataNotices(answer);
    return report;
}

QString expenseShare(double percent)
{
    return QString::number(percent, 'f', 1) + u'%';
}

} // namespace kelvra
