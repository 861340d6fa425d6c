#include "features/reports/state/report_list_rows.h"

#include "data/models/reports/report_values.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

using reports::asDouble;
using reports::asInt;
using reports::asMap;
using reports::asString;

namespace {

std::int64_t rounded(const Json &value)
{
    return std::llround(asDouble(value));
}

QList<ReportMoneyCell> cellsOf(const Json &row, std::initializer_list<const char *> keys)
{
    QList<ReportMoneyCell> cells;
    cells.reserve(qsizetype(keys.size()));
    for (const char *key : keys)
        cells << ReportMoneyCell::read(json::member(row, key));
    return cells;
}

// The eight cells an order and an order line share.
QStringList headOf(const Json &row)
{
    return {reportDateTime(json::member(row, "created_at")),
            asString(json::member(row, "order_number")),
            humanizeGateway(asString(json::member(row, "financial_status"))),
            humanizeGateway(asString(json::member(row, "fulfillment_status"))),
            humanizeGateway(asString(json::member(row, "gateway"))),
            humanizeGateway(asString(json::member(row, "source"))),
            asString(json::member(row, "customer_name")),
            asString(json::member(row, "staff_name"))};
}

template<typename Row, typename Read> QList<Row> rowsOf(const Json &list, Read read)
{
    QList<Row> rows;
    if (!list.is_array())
        return rows;
    rows.reserve(qsizetype(list.size()));
    for (const Json &row : list)
        rows << read(row);
    return rows;
}

void appendAmounts(QStringList &cells, const QList<ReportMoneyCell> &amounts,
                   const ReportMoneyFormat &format)
{
    for (const ReportMoneyCell &cell : amounts)
        cells << formatMoney(format, cell);
}

} // namespace

ReportPageFacts ReportPageFacts::read(const Json &pagination, const Json &rows)
{
    ReportPageFacts facts;
    const auto present = [&pagination](const char *key) -> std::optional<std::int64_t> {
        const Json &value = json::member(pagination, key);
        return value.is_null() ? std::nullopt : std::optional<std::int64_t>(asInt(value));
    };
    facts.current = present("current_page");
    facts.last = present("last_page");
    facts.total = present("total");
    facts.rowCount = rows.is_array() ? std::int64_t(rows.size()) : 0;
    return facts;
}

ReportPaging reportPaging(const ReportPageFacts &facts, std::int64_t askedPage,
                          const QString &rowsWord)
{
    ReportPaging paging;
    paging.current = facts.current.value_or(askedPage);
    paging.last = facts.last.value_or(1);
    paging.total = facts.total.value_or(facts.rowCount);
    paging.text = u"Page "_s + QString::number(paging.current) + u" of "_s +
                  QString::number(paging.last) + u"  ("_s + QString::number(paging.total) + u' ' +
                  rowsWord + u')';
    return paging;
}

ReportOrdersListRow ReportOrdersListRow::orderFromJson(const Json &row)
{
    const Json &entry = asMap(row);
    ReportOrdersListRow out;
    out.head = headOf(entry);
    out.items = asInt(json::member(entry, "items_count"));
    out.units = rounded(json::member(entry, "units_count"));
    out.amounts = cellsOf(entry, {"subtotal", "discounts", "tax", "shipping", "tip", "total"});
    return out;
}

ReportOrdersListRow ReportOrdersListRow::lineFromJson(const Json &row)
{
    const Json &entry = asMap(row);
    ReportOrdersListRow out;
    out.head = headOf(entry);
    out.title = asString(json::member(entry, "title"));
    out.variantTitle = asString(json::member(entry, "variant_title"));
    out.sku = asString(json::member(entry, "sku"));
    out.quantity = rounded(json::member(entry, "quantity"));
    out.amounts =
        cellsOf(entry, {"unit_price", "line_discount", "line_subtotal", "line_tax", "line_total"});
    return out;
}

ReportOrdersListAnswer ReportOrdersListAnswer::fromAnswer(const Json &answer)
{
    const Json &data = asMap(json::member(answer, "data"));
    const Json &totals = asMap(json::member(data, "totals"));
    const Json &pagination = asMap(json::member(data, "pagination"));
    ReportOrdersListAnswer out;
    out.orders = asInt(json::member(totals, "orders"));
    out.lines = asInt(json::member(totals, "lines"));
    out.units = rounded(json::member(totals, "units"));
    out.totals = cellsOf(totals, {"subtotal", "discounts", "tax", "shipping", "tip", "total"});
    out.orderRows = rowsOf<ReportOrdersListRow>(json::member(data, "orders"),
                                                ReportOrdersListRow::orderFromJson);
    out.lineRows =
        rowsOf<ReportOrdersListRow>(json::member(data, "lines"), ReportOrdersListRow::lineFromJson);
    out.orderPages = ReportPageFacts::read(pagination, json::member(data, "orders"));
    out.linePages = ReportPageFacts::read(pagination, json::member(data, "lines"));
    return out;
}

QStringList reportOrderRow(const ReportOrdersListRow &row, const ReportMoneyFormat &format)
{
    QStringList cells = row.head;
    cells << QString::number(row.items) << QString::number(row.units);
    appendAmounts(cells, row.amounts, format);
    return cells;
}

QStringList reportLineRow(const ReportOrdersListRow &row, const ReportMoneyFormat &format)
{
    QStringList cells = row.head;
    cells << row.title << row.variantTitle << row.sku << QString::number(row.quantity);
    appendAmounts(cells, row.amounts, format);
    return cells;
}

ReportOrdersListView reportOrdersListView(const ReportOrdersListAnswer &answer, bool byLine,
                                          const ReportMoneyFormat &format)
{
    const auto money = [&](int at) { return formatMoney(format, answer.totals.value(at)); };
    ReportOrdersListView view{QString::number(answer.orders),
                              QString::number(answer.lines),
                              QString::number(answer.units),
                              money(0),
                              money(1),
                              money(2),
                              money(3),
                              money(4),
                              money(5),
                              {}};
    for (const ReportOrdersListRow &row : byLine ? answer.lineRows : answer.orderRows)
        view.rows << (byLine ? reportLineRow(row, format) : reportOrderRow(row, format));
    return view;
}

ReportProductRow ReportProductRow::fromJson(const Json &row)
{
    const Json &entry = asMap(row);
    const Json &title = json::member(entry, "title");
    ReportProductRow out;
    out.title = asString(title.is_null() ? json::member(entry, "product_title") : title);
    out.variantTitle = asString(json::member(entry, "variant_title"));
    out.sku = asString(json::member(entry, "sku"));
    out.orders = asInt(json::member(entry, "orders"));
    out.units = rounded(json::member(entry, "units_sold"));
    out.amounts =
        cellsOf(entry, {"gross_revenue", "line_discounts", "net_revenue", "cogs", "gross_profit"});
    out.marginPercent = asDouble(json::member(entry, "margin_pct"));
    out.averagePrice = ReportMoneyCell::read(json::member(entry, "avg_price"));
    return out;
}

ReportSalesByProductAnswer ReportSalesByProductAnswer::fromAnswer(const Json &answer)
{
    const Json &data = asMap(json::member(answer, "data"));
    const Json &totals = asMap(json::member(data, "totals"));
    const Json &listed = json::member(data, "rows");
    const Json &rows = listed.is_array() ? listed : json::member(data, "products");
    const Json &inData = json::member(data, "pagination");
    const Json &pagination = inData.is_object() ? inData : asMap(json::member(answer, "meta"));
    ReportSalesByProductAnswer out;
    out.units = rounded(json::member(totals, "units_sold"));
    out.orders = asInt(json::member(totals, "orders"));
    out.totals =
        cellsOf(totals, {"gross_revenue", "line_discounts", "net_revenue", "cogs", "gross_profit"});
    out.marginPercent = asDouble(json::member(totals, "margin_pct"));
    out.rows = rowsOf<ReportProductRow>(rows, ReportProductRow::fromJson);
    out.pages = ReportPageFacts::read(pagination, rows);
    return out;
}

QString reportPercent(double value)
{
    return QString::number(value, 'f', 2) + u'%';
}

QStringList reportProductRow(const ReportProductRow &row, const ReportMoneyFormat &format,
                             bool byVariant)
{
    QStringList cells{row.title};
    if (byVariant)
        cells << row.variantTitle;
    cells << row.sku << QString::number(row.orders) << QString::number(row.units);
    appendAmounts(cells, row.amounts, format);
    cells << reportPercent(row.marginPercent) << formatMoney(format, row.averagePrice);
    return cells;
}

} // namespace kelvra
