#include "features/reports/state/profit_report_rows.h"

#include "data/models/reports/report_values.h"
#include "foundation/utils/format/formatting.h"

#include <QtCore/QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

using reports::asDouble;
using reports::asInt;
using reports::asMap;
using reports::asString;
using reports::textForm;

constexpr double kProfitMicrosPerUnit = 1e6;

const Json &profitData(const Json &answer)
{
    return asMap(json::member(answer, "data"));
}

const Json &profitList(const Json &object, const char *member)
{
    static const Json empty = Json::array();
    const Json &list = json::member(object, member);
    return list.is_array() ? list : empty;
}

ReportMoneyCell profitMoney(const Json &object, const char *member)
{
    return ReportMoneyCell::read(json::member(object, member));
}

std::optional<QString> profitOptionalText(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return textForm(value);
}

bool profitFlag(const Json &value)
{
    return value.is_boolean() && value.get<bool>();
}

} // namespace

ReportAccountingAmount readAccountingAmount(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return ReportMoneyCell::read(value);
}

QString accountingMoney(const ReportMoneyFormat &format, const ReportAccountingAmount &amount)
{
    if (!amount)
        return u"Unknown / incomplete"_s;
    return formatMoney(format, *amount);
}

ReportPreciseAmount readPreciseAmount(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    const double amount = asDouble(value);
    if (!std::isfinite(amount) || std::fabs(amount) > kMaxMoneyAmount)
        return 0;
    return std::int64_t(std::llround(amount * kProfitMicrosPerUnit));
}

QString reportUnitCost(const ReportPreciseAmount &amount)
{
    if (!amount)
        return u"Unknown"_s;
    const bool negative = *amount < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t(-(*amount + 1)) + 1 : std::uint64_t(*amount);
    const auto micros = std::uint64_t(kProfitMicrosPerUnit);
    return (negative ? u"-"_s : QString()) + QString::number(magnitude / micros) + u'.' +
           u"%1"_s.arg(magnitude % micros, 6, 10, QChar(u'0'));
}

QString reportPreciseMoney(const ReportMoneyFormat &format, const ReportPreciseAmount &amount)
{
    if (!amount)
        return u"Unknown / incomplete"_s;
    return format.code() + u' ' + reportUnitCost(amount);
}

QString reportDecimal(double value)
{
    QString text = QLocale(QLocale::English, QLocale::UnitedStates).toString(value, 'f', 3);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text == u"-0"_s ? u"0"_s : text;
}

QString reportWholeNumber(double value)
{
    if (!std::isfinite(value))
        return u"0"_s;
    const double rounded = std::round(value);
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0);
}

ProfitMarginReport ProfitMarginReport::fromAnswer(const Json &answer)
{
    const Json &data = profitData(answer);
    const Json &totals = asMap(json::member(data, "totals"));
    ProfitMarginReport report;
    report.revenue = profitMoney(totals, "revenue");
    report.cogs = profitMoney(totals, "cogs");
    report.grossProfit = profitMoney(totals, "gross_profit");
    report.marginPercent = asDouble(json::member(totals, "margin_pct"));
    report.unitsUnknownCost = asDouble(json::member(totals, "units_unknown_cost"));
    report.unitsFromBatches = asInt(json::member(totals, "units_costed_from_batches"));
    for (const Json &item : profitList(data, "products")) {
        const Json &row = asMap(item);
        report.products.append({asString(json::member(row, "title")), profitMoney(row, "revenue"),
                                profitMoney(row, "cogs"), profitMoney(row, "profit"),
                                asDouble(json::member(row, "margin_pct")),
                                asInt(json::member(row, "units_from_batches")),
                                profitOptionalText(json::member(row, "variant_id"))});
    }
    report.notices = reportDataNotices(answer);
    return report;
}

BatchProfitabilityReport BatchProfitabilityReport::fromAnswer(const Json &answer)
{
    BatchProfitabilityReport report;
    for (const Json &item : profitList(profitData(answer), "batches")) {
        const Json &row = asMap(item);
        report.batches.append({asString(json::member(row, "batch_number")),
                               asString(json::member(row, "product_title")),
                               asDouble(json::member(row, "units_sold")),
                               profitMoney(row, "revenue"), profitMoney(row, "cogs"),
                               profitMoney(row, "profit")});
    }
    report.notices = reportDataNotices(answer);
    return report;
}

QStringList profitMarginRow(const ProfitMarginProductRow &row, const ReportMoneyFormat &money)
{
    return {row.title,
            formatMoney(money, row.revenue),
            formatMoney(money, row.cogs),
            formatMoney(money, row.profit),
            QString::number(row.marginPercent, 'f', 2) + u'%',
            QString::number(row.unitsFromBatches)};
}

QStringList batchProfitabilityRow(const BatchProfitabilityRow &row, const ReportMoneyFormat &money)
{
    return {row.batchNumber,
            row.productTitle,
            reportWholeNumber(row.unitsSold),
            formatMoney(money, row.revenue),
            formatMoney(money, row.cogs),
            formatMoney(money, row.profit)};
}

QString costSourceLabel(const std::optional<QString> &source)
{
    if (source == u"weighted_average_snapshot"_s)
        return u"WAC sale snapshot"_s;
    if (source == u"sale_snapshot"_s)
        return u"Sale snapshot"_s;
    if (source == u"batch_allocation"_s)
        return u"Allocated batch cost"_s;
    if (source == u"legacy_catalogue_estimate"_s)
        return u"Legacy catalogue estimate"_s;
    return u"Unknown source"_s;
}

SaleProfitabilityLine SaleProfitabilityLine::fromJson(const Json &item)
{
    const Json &line = asMap(item);
    const auto text = [&line](const char *member) { return textForm(json::member(line, member)); };
    SaleProfitabilityLine read;
    read.eventType = text("event_type");
    read.eventId = text("event_id");
    read.eventAt = text("event_at");
    read.saleAt = text("sale_at");
    read.orderNumber = text("order_number");
    read.orderId = text("order_id");
    read.lineItemId = text("line_item_id");
    read.title = text("title");
    read.sku = text("sku");
    read.quantity = text("quantity");
    read.locationId = profitOptionalText(json::member(line, "location_id"));
    read.saleUnitPrice = readAccountingAmount(json::member(line, "sale_unit_price"));
    read.saleUnitCost = readPreciseAmount(json::member(line, "sale_unit_cost"));
    read.stockUnit = profitOptionalText(json::member(line, "stock_unit"));
    read.stockUnitCost = readPreciseAmount(json::member(line, "stock_unit_cost"));
    read.grossRevenue = readAccountingAmount(json::member(line, "gross_revenue"));
    read.lineDiscounts = readAccountingAmount(json::member(line, "line_discounts"));
    read.orderDiscountAllocated =
        readAccountingAmount(json::member(line, "order_discount_allocated"));
    read.refunds = readAccountingAmount(json::member(line, "refunds"));
    read.revenue = readAccountingAmount(json::member(line, "revenue"));
    read.cogs = readPreciseAmount(json::member(line, "cogs"));
    read.profit = readPreciseAmount(json::member(line, "profit"));
    read.costSource = profitOptionalText(json::member(line, "cost_source"));
    read.costBasis = text("cost_basis");
    read.costQuantityBasis = text("cost_quantity_basis");
    read.restocked = profitFlag(json::member(line, "restocked"));
    read.dispositionUnknown = profitFlag(json::member(line, "refund_cost_disposition_unknown"));
    return read;
}

SaleProfitabilityReport SaleProfitabilityReport::fromAnswer(const Json &answer)
{
    const Json &data = profitData(answer);
    const Json &totals = asMap(json::member(data, "totals"));
    const Json &pagination = asMap(json::member(data, "pagination"));
    SaleProfitabilityReport report;
    report.revenue = readAccountingAmount(json::member(totals, "revenue"));
    report.cogs = readAccountingAmount(json::member(totals, "cogs"));
    report.grossProfit = readAccountingAmount(json::member(totals, "gross_profit"));
    report.events = asInt(json::member(totals, "events"));
    report.unknownCostRows = asInt(json::member(totals, "unknown_cost_rows"));
    report.estimatedCostRows = asInt(json::member(totals, "estimated_cost_rows"));
    report.refundComponentEstimateRows =
        asInt(json::member(totals, "refund_component_estimate_rows"));
    report.unknownRefundDispositionRows =
        asInt(json::member(totals, "unknown_refund_disposition_rows"));
    report.currentPage = asInt(json::member(pagination, "current_page"));
    report.lastPage = asInt(json::member(pagination, "last_page"));
    report.total = textForm(json::member(pagination, "total"));
    for (const Json &line : profitList(data, "lines"))
        report.lines.append(SaleProfitabilityLine::fromJson(line));
    report.notices = reportDataNotices(answer);
    return report;
}

QStringList SaleProfitabilityReport::flaggedRowNotices() const
{
    QStringList notices;
    if (unknownCostRows > 0)
        notices << u"Some costs are unknown. Total COGS and profit are incomplete, not zero."_s;
    if (estimatedCostRows > 0) {
        notices << u"Legacy costs include live catalogue estimates and may change. They are not "
                   u"historical snapshots."_s;
    }
    if (refundComponentEstimateRows > 0)
        notices << u"Some amount-only refunds have estimated merchandise/tax components."_s;
    if (unknownRefundDispositionRows > 0) {
        notices << u"Some legacy refunds have unknown restock disposition. Review source "
                   u"records."_s;
    }
    return notices;
}

QString SaleProfitabilityReport::pagingText() const
{
    return u"Page "_s + QString::number(currentPage) + u" of "_s + QString::number(lastPage) +
           u" · "_s + total + u" matching events"_s;
}

QStringList saleProfitabilityRow(const SaleProfitabilityLine &line, const ReportMoneyFormat &money)
{
    return {QString(),
            line.eventAt.isEmpty() ? u"-"_s : line.eventAt,
            line.orderNumber + u" · "_s + line.eventType,
            line.title + u'\n' + line.sku,
            line.quantity,
            accountingMoney(money, line.saleUnitPrice),
            reportUnitCost(line.saleUnitCost),
            accountingMoney(money, line.revenue),
            reportPreciseMoney(money, line.cogs),
            reportPreciseMoney(money, line.profit),
            costSourceLabel(line.costSource)};
}

QString saleProfitabilityDetailsTitle(const SaleProfitabilityLine &line)
{
    return line.title + u" · "_s + line.eventType;
}

QStringList saleProfitabilityDetails(const SaleProfitabilityLine &line,
                                     const ReportMoneyFormat &money)
{
    QStringList lines{
        u"Order: "_s + line.orderNumber + u" ("_s + line.orderId + u')',
        u"Line: "_s + line.lineItemId,
        u"Event: "_s + line.eventId,
        u"Sale date: "_s + line.saleAt,
        u"Event date: "_s + line.eventAt,
        u"Location: "_s + line.locationId.value_or(u"Not recorded"_s),
        u"Cost source: "_s + costSourceLabel(line.costSource),
        u"Recorded cost policy: "_s + line.costBasis,
        u"Cost quantity basis: "_s + line.costQuantityBasis,
        u"Original sale unit cost: "_s + reportUnitCost(line.saleUnitCost),
        u"Material cost per "_s + line.stockUnit.value_or(u"stock unit"_s) + u": "_s +
            reportUnitCost(line.stockUnitCost),
        u"Gross merchandise: "_s + accountingMoney(money, line.grossRevenue),
        u"Line discounts: "_s + accountingMoney(money, line.lineDiscounts),
        u"Allocated order discount: "_s + accountingMoney(money, line.orderDiscountAllocated),
        u"Merchandise refunded: "_s + accountingMoney(money, line.refunds),
        u"Net merchandise revenue: "_s + accountingMoney(money, line.revenue),
        u"COGS: "_s + reportPreciseMoney(money, line.cogs),
        u"Profit: "_s + reportPreciseMoney(money, line.profit),
    };
    if (line.eventType == u"refund"_s) {
        lines << u"Restocked: "_s + (line.dispositionUnknown
                                         ? u"Unknown"_s
                                         : (line.restocked ? u"Yes"_s : u"No"_s));
    }
    return lines;
}

} // namespace kelvra
