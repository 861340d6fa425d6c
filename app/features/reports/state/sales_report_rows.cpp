#include "features/reports/state/sales_report_rows.h"

#include "data/models/reports/report_values.h"
#include "foundation/utils/format/formatting.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

using reports::asDouble;
using reports::asInt;
using reports::asMap;
using reports::asString;

const Json &salesReportList(const Json &answer, const char *member)
{
    static const Json empty = Json::array();
    const Json &list = json::member(asMap(json::member(answer, "data")), member);
    return list.is_array() ? list : empty;
}

ReportMoneyCell cellOf(const Json &row, const char *member)
{
    return ReportMoneyCell::read(json::member(row, member));
}

} // namespace

ReportMoneyCell ReportMoneyCell::read(const Json &value)
{
    if (value.is_null())
        return {std::nullopt, u"-"_s};
    if (value.is_number())
        return {toCents(asDouble(value)), {}};
    const QString text = reports::textForm(value);
    if (const std::optional<double> parsed = json::parseRealText(text.trimmed()))
        return {toCents(*parsed), {}};
    return {std::nullopt, text};
}

double ReportMoneyCell::chartValue() const
{
    return centsToDouble(cents.value_or(0));
}

QString formatMoney(const ReportMoneyFormat &format, const ReportMoneyCell &cell)
{
    return cell.cents ? format.cents(*cell.cents) : cell.text;
}

SalesByDayReport SalesByDayReport::fromAnswer(const Json &answer)
{
    SalesByDayReport report;
    for (const Json &day : salesReportList(answer, "series")) {
        report.days.append({asString(json::member(day, "date")), asInt(json::member(day, "orders")),
                            cellOf(day, "sales"), cellOf(day, "tax")});
    }
    return report;
}

SalesByHourReport SalesByHourReport::fromAnswer(const Json &answer)
{
    SalesByHourReport report;
    int index = 0;
    for (const Json &bucket : salesReportList(answer, "buckets"))
        report.buckets.append({reportHourLabel(index++, bucket), cellOf(bucket, "sales")});
    return report;
}

SalesByPaymentReport SalesByPaymentReport::fromAnswer(const Json &answer)
{
    SalesByPaymentReport report;
    for (const Json &entry : salesReportList(answer, "breakdown")) {
        report.breakdown.append({asString(json::member(entry, "gateway")),
                                 asInt(json::member(entry, "orders")),
                                 asInt(json::member(entry, "legs")), cellOf(entry, "gross"),
                                 cellOf(entry, "refunded"), cellOf(entry, "total")});
    }
    return report;
}

SalesByStaffReport SalesByStaffReport::fromAnswer(const Json &answer)
{
    SalesByStaffReport report;
    for (const Json &entry : salesReportList(answer, "staff")) {
        report.staff.append({asString(json::member(entry, "name")),
                             asInt(json::member(entry, "orders")), cellOf(entry, "sales"),
                             cellOf(entry, "avg_basket")});
    }
    return report;
}

TopProductsReport TopProductsReport::fromAnswer(const Json &answer)
{
    TopProductsReport report;
    for (const Json &product : salesReportList(answer, "products")) {
        report.products.append(
            {asString(json::member(product, "title")), asString(json::member(product, "sku")),
             asDouble(json::member(product, "quantity")), cellOf(product, "revenue")});
    }
    return report;
}

SalesByDayPaymentReport SalesByDayPaymentReport::fromAnswer(const Json &answer)
{
    SalesByDayPaymentReport report;
    const Json &data = asMap(json::member(answer, "data"));
    const Json &gateways = json::member(data, "gateways");
    if (gateways.is_array()) {
        for (const Json &key : gateways) {
            const QString text = reports::textForm(key);
            if (!text.isEmpty())
                report.gateways << text;
        }
    }
    const auto cellsOf = [&report](const Json &row, QList<ReportMoneyCell> &into) {
        for (const QString &key : report.gateways)
            into << ReportMoneyCell::read(json::member(row, key.toStdString()));
    };
    const Json &days = json::member(data, "days");
    if (days.is_array()) {
        for (const Json &day : days) {
            SalesByDayPaymentDay row{asString(json::member(day, "date")), {}, {}};
            cellsOf(day, row.byGateway);
            row.total = cellOf(day, "total");
            report.days << row;
        }
    }
    const Json &grand = asMap(json::member(data, "grand_totals"));
    cellsOf(grand, report.grandByGateway);
    report.grandTotal = cellOf(grand, "total");
    return report;
}

} // namespace kelvra
