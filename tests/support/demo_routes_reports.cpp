// The retail backend's sales reports for the demo stores over any period, each counted from
// the store's book of orders (demo_sales_book.h): the history it starts with, the sales the
// till posts and the refunds made since, so every tab of a period counts the same orders. The
// period just before comes for comparison; each report is exported as its own rows in CSV or
// as a PDF of them. Staff without a reports permission are refused as the server refuses them.

#include "support/demo_finance_reports.h"
#include "support/demo_routes.h"
#include "support/demo_sales_book.h"
#include "support/fake_response.h"
#include "support/recorded_request.h"

#include "foundation/utils/format/formatting.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra::test {

namespace {

double demoReportAmount(std::int64_t cents)
{
    return double(cents) / 100.0;
}

std::string demoReportDate(const QDate &date)
{
    return date.toString(Qt::ISODate).toStdString();
}

struct DemoReportPeriod {
    QDate from;
    QDate to;
};

std::optional<DemoReportPeriod> demoReportPeriod(const RecordedRequest &request)
{
    const QDate from = QDate::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODate);
    const QDate to = QDate::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODate);
    if (!from.isValid() || !to.isValid() || from > to || from.daysTo(to) > 366)
        return std::nullopt;
    return DemoReportPeriod{from, to};
}

// What a report reads: the store's whole book and the period's part of it.
struct DemoReportBook {
    FakeBackend *retail = nullptr;
    const RecordedRequest *request = nullptr;
    DemoReportPeriod period;
    QString source;
    QList<DemoBookSale> all;
    QList<DemoBookSale> sales;
    QList<DemoBookRefund> refunds;

    DemoReportBook previous() const
    {
        const qint64 length = period.from.daysTo(period.to) + 1;
        DemoReportBook before = *this;
        before.period = {period.from.addDays(-length), period.from.addDays(-1)};
        before.sales = demoBookSalesOn(all, before.period.from, before.period.to, source);
        before.refunds = demoBookRefundsOn(all, before.period.from, before.period.to, source);
        return before;
    }
};

// ---- the sales tab -------------------------------------------------------------------------

Json demoReportTotals(const DemoReportBook &book)
{
    std::int64_t gross = 0;
    std::int64_t tax = 0;
    std::int64_t discounts = 0;
    std::int64_t refunds = 0;
    for (const DemoBookSale &sale : book.sales) {
        gross += sale.totalCents;
        tax += sale.taxCents;
        discounts += sale.discountCents;
    }
    for (const DemoBookRefund &refund : book.refunds)
        refunds += refund.cents;
    const int orders = int(book.sales.size());
    return Json{{"orders", orders},
                {"gross_sales", demoReportAmount(gross)},
                {"net_sales", demoReportAmount(gross - refunds)},
                {"total_tax", demoReportAmount(tax)},
                {"total_discounts", demoReportAmount(discounts)},
                {"avg_order_value", orders ? demoReportAmount(gross / orders) : 0.0},
                {"refunds", demoReportAmount(refunds)}};
}

Json demoSalesSummary(const DemoReportBook &book)
{
    return Json{
        {"data",
         {{"period",
           {{"from", demoReportDate(book.period.from)}, {"to", demoReportDate(book.period.to)}}},
          {"totals", demoReportTotals(book)},
          {"previous", {{"totals", demoReportTotals(book.previous())}}}}}};
}

struct DemoReportDay {
    QDate date;
    int orders = 0;
    std::int64_t salesCents = 0;
    std::int64_t taxCents = 0;
    std::map<QString, std::int64_t> byGateway;
};

QList<DemoReportDay> demoReportDays(const DemoReportBook &book)
{
    QList<DemoReportDay> days;
    for (QDate date = book.period.from; date <= book.period.to; date = date.addDays(1))
        days.append(DemoReportDay{.date = date});
    for (const DemoBookSale &sale : book.sales) {
        DemoReportDay &day = days[book.period.from.daysTo(sale.day())];
        ++day.orders;
        day.salesCents += sale.totalCents;
        day.taxCents += sale.taxCents;
        for (const DemoBookPayment &payment : sale.payments)
            day.byGateway[payment.gateway] += payment.cents;
    }
    return days;
}

Json demoSalesByDay(const DemoReportBook &book)
{
    Json series = Json::array();
    for (const DemoReportDay &day : demoReportDays(book))
        series.push_back({{"date", demoReportDate(day.date)},
                          {"orders", day.orders},
                          {"sales", demoReportAmount(day.salesCents)},
                          {"tax", demoReportAmount(day.taxCents)}});
    return Json{{"data", {{"series", series}}}};
}

// Opening hours 9 to 21, and any other hour something was sold in.
Json demoSalesByHour(const DemoReportBook &book)
{
    std::map<int, std::int64_t> hours;
    for (int hour = 9; hour <= 21; ++hour)
        hours[hour] = 0;
    for (const DemoBookSale &sale : book.sales)
        hours[sale.at.toLocalTime().time().hour()] += sale.totalCents;
    Json buckets = Json::array();
    for (const auto &[hour, cents] : hours)
        buckets.push_back({{"hour", hour}, {"label", ""}, {"sales", demoReportAmount(cents)}});
    return Json{{"data", {{"buckets", buckets}}}};
}

// The gateways, cash first, the others in the order they first took money; what is still
// owed stands last as "unpaid".
QStringList demoReportGateways(const DemoReportBook &book)
{
    QStringList gateways;
    for (const DemoBookSale &sale : book.sales)
        for (const DemoBookPayment &payment : sale.payments)
            if (!gateways.contains(payment.gateway))
                gateways << payment.gateway;
    if (gateways.removeAll(u"cash"_s) > 0)
        gateways.prepend(u"cash"_s);
    if (gateways.removeAll(u"unpaid"_s) > 0)
        gateways << u"unpaid"_s;
    return gateways;
}

Json demoSalesByPayment(const DemoReportBook &book)
{
    struct Row {
        QSet<QString> orders;
        int legs = 0;
        std::int64_t gross = 0;
        std::int64_t refunded = 0;
    };
    QHash<QString, Row> rows;
    for (const DemoBookSale &sale : book.sales)
        for (const DemoBookPayment &payment : sale.payments) {
            Row &row = rows[payment.gateway];
            row.orders.insert(sale.id);
            ++row.legs;
            row.gross += payment.cents;
        }
    for (const DemoBookRefund &refund : book.refunds)
        rows[refund.gateway].refunded += refund.cents;
    QStringList gateways = demoReportGateways(book);
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        if (!gateways.contains(it.key()))
            gateways << it.key();
    Json breakdown = Json::array();
    for (const QString &gateway : gateways) {
        const Row &row = rows[gateway];
        breakdown.push_back({{"gateway", gateway.toStdString()},
                             {"orders", int(row.orders.size())},
                             {"legs", row.legs},
                             {"gross", demoReportAmount(row.gross)},
                             {"refunded", demoReportAmount(row.refunded)},
                             {"total", demoReportAmount(row.gross - row.refunded)}});
    }
    return Json{{"data", {{"breakdown", breakdown}}}};
}

Json demoSalesByStaff(const DemoReportBook &book)
{
    QStringList order;
    QHash<QString, std::pair<int, std::int64_t>> members;
    for (const DemoBookSale &sale : book.sales) {
        if (!members.contains(sale.staffName))
            order << sale.staffName;
        auto &member = members[sale.staffName];
        ++member.first;
        member.second += sale.totalCents;
    }
    Json staff = Json::array();
    for (const QString &name : order) {
        const auto &[count, sales] = members.value(name);
        staff.push_back({{"name", name.toStdString()},
                         {"orders", count},
                         {"sales", demoReportAmount(sales)},
                         {"avg_basket", count ? demoReportAmount(sales / count) : 0.0}});
    }
    return Json{{"data", {{"staff", staff}}}};
}

Json demoSalesByDayPayment(const DemoReportBook &book)
{
    const QStringList gateways = demoReportGateways(book);
    Json names = Json::array();
    for (const QString &gateway : gateways)
        names.push_back(gateway.toStdString());
    Json days = Json::array();
    std::map<QString, std::int64_t> grand;
    std::int64_t total = 0;
    for (const DemoReportDay &day : demoReportDays(book)) {
        Json row{{"date", demoReportDate(day.date)}};
        std::int64_t dayTotal = 0;
        for (const QString &gateway : gateways) {
            const auto it = day.byGateway.find(gateway);
            const std::int64_t cents = it == day.byGateway.end() ? 0 : it->second;
            row[gateway.toStdString()] = demoReportAmount(cents);
            grand[gateway] += cents;
            dayTotal += cents;
        }
        row["total"] = demoReportAmount(dayTotal);
        total += dayTotal;
        days.push_back(std::move(row));
    }
    Json grandTotals = Json::object();
    for (const QString &gateway : gateways)
        grandTotals[gateway.toStdString()] = demoReportAmount(grand[gateway]);
    grandTotals["total"] = demoReportAmount(total);
    return Json{{"data", {{"gateways", names}, {"days", days}, {"grand_totals", grandTotals}}}};
}

// ---- products ------------------------------------------------------------------------------

struct DemoReportProduct {
    QString productId;
    QString title;
    QString variantTitle;
    QString sku;
    QSet<QString> orders;
    double units = 0;
    std::int64_t grossCents = 0;
    std::int64_t discountCents = 0;

    std::int64_t netCents() const { return grossCents - discountCents; }
    // The catalogue's cost is 60 % of its price.
    std::int64_t costCents() const { return grossCents * 6 / 10; }
};

// The period's lines by product, or by variant, in the order first sold.
QList<DemoReportProduct> demoReportProducts(const DemoReportBook &book, bool byVariant)
{
    QList<DemoReportProduct> products;
    QHash<QString, qsizetype> at;
    for (const DemoBookSale &sale : book.sales)
        for (const DemoBookLine &line : sale.lines) {
            const QString product = line.productId.isEmpty() ? line.title : line.productId;
            const QString key =
                byVariant ? product + u'|' + line.variantId + u'|' + line.variantTitle : product;
            if (!at.contains(key)) {
                at.insert(key, products.size());
                products.append(DemoReportProduct{.productId = line.productId,
                                                  .title = line.title,
                                                  .variantTitle = line.variantTitle,
                                                  .sku = line.sku});
            }
            DemoReportProduct &row = products[at.value(key)];
            row.orders.insert(sale.id);
            row.units += line.quantity;
            row.grossCents += line.grossCents;
            row.discountCents += line.discountCents;
        }
    return products;
}

Json demoTopProducts(const DemoReportBook &book, const QString &sort, int limit)
{
    QList<DemoReportProduct> products = demoReportProducts(book, false);
    const bool byQuantity = sort == QLatin1String("quantity");
    std::stable_sort(products.begin(), products.end(),
                     [byQuantity](const DemoReportProduct &a, const DemoReportProduct &b) {
                         return byQuantity ? a.units > b.units : a.netCents() > b.netCents();
                     });
    Json list = Json::array();
    for (qsizetype i = 0; i < products.size() && i < limit; ++i)
        list.push_back({{"title", products[i].title.toStdString()},
                        {"sku", products[i].sku.toStdString()},
                        {"quantity", products[i].units},
                        {"revenue", demoReportAmount(products[i].netCents())}});
    return Json{{"data", {{"products", list}}}};
}

struct DemoReportPage {
    int page = 1;
    int perPage = 50;
};

DemoReportPage demoReportPage(const RecordedRequest &request)
{
    DemoReportPage out;
    bool ok = false;
    const int perPage = request.queryValue(QStringLiteral("per_page")).toInt(&ok);
    if (ok && perPage >= 1)
        out.perPage = std::min(perPage, 500);
    const int page = request.queryValue(QStringLiteral("page")).toInt(&ok);
    if (ok && page >= 1)
        out.page = page;
    return out;
}

Json demoReportPagination(const DemoReportPage &page, int total)
{
    return {{"current_page", page.page},
            {"last_page", std::max(1, (total + page.perPage - 1) / page.perPage)},
            {"total", total}};
}

Json demoReportPageOf(const QList<Json> &all, const DemoReportPage &page)
{
    Json rows = Json::array();
    const int total = int(all.size());
    for (int i = (page.page - 1) * page.perPage;
         i >= 0 && i < std::min(total, page.page * page.perPage); ++i)
        rows.push_back(all[i]);
    return rows;
}

// The period's sales per product or per variant; with "include_zero", the catalogue's
// products that sold nothing too.
Json demoSalesByProduct(const DemoReportBook &book)
{
    const RecordedRequest &request = *book.request;
    const bool byVariant =
        request.queryValue(QStringLiteral("group_by")) == QLatin1String("variant");
    const bool withZero =
        request.queryValue(QStringLiteral("include_zero")) == QLatin1String("true");
    const QString search = request.queryValue(QStringLiteral("search"));
    QList<DemoReportProduct> products = demoReportProducts(book, byVariant);
    if (withZero) {
        QSet<QString> sold;
        for (const DemoReportProduct &product : products)
            sold.insert(product.productId);
        for (int position = 0; position < demoCatalogueHandMadeCount(); ++position) {
            const Json product = demoCatalogueProductAt(position);
            const QString id = json::textOf(json::member(product, "id"));
            if (sold.contains(id))
                continue;
            const Json &variant = json::member(product, "variants")[0];
            products.append(DemoReportProduct{
                .productId = id,
                .title = json::textOf(json::member(product, "title")),
                .variantTitle =
                    byVariant ? json::textOf(json::member(variant, "title")) : QString(),
                .sku = json::textOf(json::member(variant, "sku"))});
        }
    }
    QList<Json> all;
    double units = 0;
    QSet<QString> orders;
    std::int64_t gross = 0;
    std::int64_t discounts = 0;
    std::int64_t cogs = 0;
    for (const DemoReportProduct &product : products) {
        if (!search.isEmpty() && !product.title.contains(search, Qt::CaseInsensitive))
            continue;
        units += product.units;
        orders.unite(product.orders);
        gross += product.grossCents;
        discounts += product.discountCents;
        cogs += product.costCents();
        const std::int64_t net = product.netCents();
        Json row{{"title", product.title.toStdString()},
                 {"sku", product.sku.toStdString()},
                 {"orders", int(product.orders.size())},
                 {"units_sold", product.units},
                 {"gross_revenue", demoReportAmount(product.grossCents)},
                 {"line_discounts", demoReportAmount(product.discountCents)},
                 {"net_revenue", demoReportAmount(net)},
                 {"cogs", demoReportAmount(product.costCents())},
                 {"gross_profit", demoReportAmount(net - product.costCents())},
                 {"margin_pct",
                  net > 0
                      ? std::round(double(net - product.costCents()) * 1000.0 / double(net)) / 10.0
                      : 0.0},
                 {"avg_price", product.units > 0
                                   ? centsToDouble(toCents(double(net) / 100.0 / product.units))
                                   : 0.0}};
        if (byVariant)
            row["variant_title"] = product.variantTitle.toStdString();
        all.append(std::move(row));
    }
    const DemoReportPage page = demoReportPage(request);
    const std::int64_t net = gross - discounts;
    return Json{
        {"data",
         {{"totals",
           {{"units_sold", units},
            {"orders", int(orders.size())},
            {"gross_revenue", demoReportAmount(gross)},
            {"line_discounts", demoReportAmount(discounts)},
            {"net_revenue", demoReportAmount(net)},
            {"cogs", demoReportAmount(cogs)},
            {"gross_profit", demoReportAmount(net - cogs)},
            {"margin_pct",
             net > 0 ? std::round(double(net - cogs) * 1000.0 / double(net)) / 10.0 : 0.0}}},
          {"rows", demoReportPageOf(all, page)},
          {"pagination", demoReportPagination(page, int(all.size()))}}}};
}

// ---- orders --------------------------------------------------------------------------------

bool demoListedOrderMatches(const DemoBookSale &sale, const RecordedRequest &request)
{
    const auto oneOf = [&request](const char *key, const QString &value) {
        const QString chosen = request.queryValue(QString::fromLatin1(key));
        return chosen.isEmpty() || chosen.split(u',').contains(value);
    };
    const auto equals = [&request](const char *key, const QString &value) {
        const QString chosen = request.queryValue(QString::fromLatin1(key));
        return chosen.isEmpty() || chosen == value;
    };
    const QString search = request.queryValue(QStringLiteral("search"));
    return oneOf("financial_status", sale.financial) &&
           oneOf("fulfillment_status", sale.fulfillment) && equals("gateway", sale.gateway) &&
           equals("staff_id", sale.staffId) && equals("customer_id", sale.customerId) &&
           (search.isEmpty() || sale.number.contains(search) ||
            sale.customerName.contains(search, Qt::CaseInsensitive));
}

Json demoOrdersList(const DemoReportBook &book)
{
    const RecordedRequest &request = *book.request;
    QList<DemoBookSale> orders;
    for (const DemoBookSale &sale : book.sales)
        if (demoListedOrderMatches(sale, request))
            orders.append(sale);
    const QString sort = request.queryValue(QStringLiteral("sort"));
    const bool ascending = request.queryValue(QStringLiteral("direction")) == QLatin1String("asc");
    const auto key = [&sort](const DemoBookSale &sale) -> qint64 {
        if (sort == QLatin1String("total"))
            return sale.totalCents;
        if (sort == QLatin1String("subtotal"))
            return sale.subtotalCents;
        if (sort == QLatin1String("tax"))
            return sale.taxCents;
        if (sort == QLatin1String("order_number"))
            return sale.number.toLongLong();
        return sale.at.toSecsSinceEpoch();
    };
    std::stable_sort(orders.begin(), orders.end(), [&](const auto &a, const auto &b) {
        return ascending ? key(a) < key(b) : key(a) > key(b);
    });
    const bool byLine = request.queryValue(QStringLiteral("group_by")) == QLatin1String("line");

    std::int64_t subtotal = 0, discounts = 0, tax = 0, shipping = 0, tip = 0, total = 0;
    int lines = 0;
    double units = 0;
    QList<Json> all;
    for (const DemoBookSale &sale : orders) {
        subtotal += sale.subtotalCents;
        discounts += sale.discountCents;
        tax += sale.taxCents;
        shipping += sale.shippingCents;
        tip += sale.tipCents;
        total += sale.totalCents;
        Json head{{"created_at", sale.at.toString(Qt::ISODate).toStdString()},
                  {"order_number", sale.number.toStdString()},
                  {"financial_status", sale.financial.toStdString()},
                  {"fulfillment_status", sale.fulfillment.toStdString()},
                  {"gateway", sale.gateway.toStdString()},
                  {"source", sale.source.toStdString()},
                  {"customer_name", sale.customerName.toStdString()},
                  {"staff_name", sale.staffName.toStdString()}};
        double orderUnits = 0;
        for (const DemoBookLine &line : sale.lines) {
            orderUnits += line.quantity;
            ++lines;
            if (!byLine)
                continue;
            Json row = head;
            row["title"] = line.title.toStdString();
            row["variant_title"] = line.variantTitle.toStdString();
            row["sku"] = line.sku.toStdString();
            row["quantity"] = line.quantity;
            row["unit_price"] =
                line.quantity > 0
                    ? centsToDouble(toCents(double(line.grossCents) / 100.0 / line.quantity))
                    : 0.0;
            row["line_discount"] = demoReportAmount(line.discountCents);
            row["line_subtotal"] = demoReportAmount(line.netCents());
            row["line_tax"] = demoReportAmount(line.taxCents);
            row["line_total"] = demoReportAmount(line.netCents() + line.taxCents);
            all.append(std::move(row));
        }
        units += orderUnits;
        if (byLine)
            continue;
        Json row = head;
        row["items_count"] = int(sale.lines.size());
        row["units_count"] = orderUnits;
        row["subtotal"] = demoReportAmount(sale.subtotalCents);
        row["discounts"] = demoReportAmount(sale.discountCents);
        row["tax"] = demoReportAmount(sale.taxCents);
        row["shipping"] = demoReportAmount(sale.shippingCents);
        row["tip"] = demoReportAmount(sale.tipCents);
        row["total"] = demoReportAmount(sale.totalCents);
        all.append(std::move(row));
    }
    const DemoReportPage page = demoReportPage(request);
    Json data{{"totals",
               {{"orders", int(orders.size())},
                {"lines", lines},
                {"units", units},
                {"subtotal", demoReportAmount(subtotal)},
                {"discounts", demoReportAmount(discounts)},
                {"tax", demoReportAmount(tax)},
                {"shipping", demoReportAmount(shipping)},
                {"tip", demoReportAmount(tip)},
                {"total", demoReportAmount(total)}}},
              {"pagination", demoReportPagination(page, int(all.size()))}};
    data[byLine ? "lines" : "orders"] = demoReportPageOf(all, page);
    return Json{{"data", std::move(data)}};
}

// ---- the other tabs ------------------------------------------------------------------------

// The store's tax rates as the tax routes serve them; none when they are not served.
Json demoReportTaxRates(const DemoReportBook &book)
{
    RecordedRequest read = *book.request;
    read.method = "GET";
    read.path = QStringLiteral("/api/v1/tax/rates");
    read.rawPath = read.path.toUtf8();
    read.query = {};
    read.rawQuery.clear();
    read.body.clear();
    const FakeResponse answer = book.retail->dispatch(read);
    return answer.status == 200 ? json::member(answer.body, "data") : Json();
}

// ---- exports -------------------------------------------------------------------------------

QByteArray demoReportCsvField(const Json &value)
{
    QByteArray text;
    if (value.is_number_float())
        text = QByteArray::number(value.get<double>(), 'f', 2);
    else if (!value.is_null())
        text = json::textOf(value).toUtf8();
    if (text.contains(',') || text.contains('"') || text.contains('\n'))
        text = '"' + text.replace('"', "\"\"") + '"';
    return text;
}

// The rows a report's tab shows, as its export writes them.
Json demoReportRows(const QString &report, const Json &data)
{
    if (report == u"sales-summary"_s)
        return Json(); // written from the days below
    for (const char *key : {"series", "buckets", "breakdown", "staff", "products", "days", "orders",
                            "lines", "rows", "by_rate", "top_customers", "by_reason"}) {
        const Json &rows = json::member(data, key);
        if (rows.is_array())
            return rows;
    }
    return Json::array();
}

// The tab's rows with the columns of its first row (a day's gateways in the matrix's order).
QByteArray demoReportCsv(const QString &report, const Json &data)
{
    const Json rows = demoReportRows(report, data);
    QList<std::string> columns;
    if (report == u"sales-by-day-payment"_s) {
        columns << "date";
        for (const Json &gateway : json::member(data, "gateways"))
            columns << gateway.get<std::string>();
        columns << "total";
    } else if (!rows.empty() && rows[0].is_object()) {
        // What names the row first, then its figures.
        for (const char *lead : {"date", "hour", "gateway", "name", "title", "order_number",
                                 "created_at", "rate", "country", "reason"})
            if (rows[0].contains(lead))
                columns << lead;
        for (auto it = rows[0].begin(); it != rows[0].end(); ++it)
            if (!columns.contains(it.key()))
                columns << it.key();
    }
    QByteArray csv;
    for (qsizetype i = 0; i < columns.size(); ++i)
        csv += (i ? "," : "") + QByteArray::fromStdString(columns[i]);
    csv += '\n';
    for (const Json &row : rows) {
        for (qsizetype i = 0; i < columns.size(); ++i)
            csv += (i ? "," : "") + demoReportCsvField(json::member(row, columns[i]));
        csv += '\n';
    }
    return csv;
}

// The tab as A4 pages: its title and period, then its rows under their column heads, forty to
// a page.
QByteArray demoReportPdf(const QString &report, const DemoReportPeriod &period,
                         const QByteArray &csv)
{
    QList<QByteArray> lines = csv.split('\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QByteArray heads = lines.isEmpty() ? QByteArray() : lines.takeFirst();
    const auto cell = [](int y, const QByteArray &text, const char *font) {
        return QByteArray("BT ") + font + " Tf 40 " + QByteArray::number(y) + " Td " +
               demoPdfText(
                   QString::fromUtf8(text).replace(QLatin1Char(','), QStringLiteral("  "))) +
               " Tj ET\n";
    };
    constexpr int perPage = 40;
    const int pageCount = std::max<int>(1, int((lines.size() + perPage - 1) / perPage));
    QList<QByteArray> pages;
    for (int page = 0; page < pageCount; ++page) {
        int y = 800;
        QByteArray content = cell(y, ("Kelvra Demo Mart - " + report).toUtf8(), "/F2 16");
        y -= 20;
        content +=
            cell(y,
                 (period.from.toString(Qt::ISODate) + u" to "_s + period.to.toString(Qt::ISODate) +
                  QStringLiteral(" - page %1 of %2").arg(page + 1).arg(pageCount))
                     .toUtf8(),
                 "/F1 9");
        y -= 24;
        content += cell(y, heads, "/F2 8");
        y -= 16;
        for (qsizetype row = qsizetype(page) * perPage;
             row < std::min<qsizetype>(lines.size(), qsizetype(page + 1) * perPage); ++row) {
            content += cell(y, lines[row], "/F1 8");
            y -= 16;
        }
        pages << content;
    }
    return demoPdf(pages, 595, 842);
}

using DemoReportAnswer = std::function<Json(const DemoReportBook &)>;

FakeResponse demoReportExport(const QString &report, const DemoReportBook &book,
                              const DemoReportAnswer &answer)
{
    const QString format = book.request->queryValue(QStringLiteral("format"));
    const QByteArray base = report.toUtf8() + '_' +
                            book.period.from.toString(Qt::ISODate).toUtf8() + '_' +
                            book.period.to.toString(Qt::ISODate).toUtf8();
    // The sales tab's file is its days.
    const Json data = report == u"sales-summary"_s ? json::member(demoSalesByDay(book), "data")
                                                   : json::member(answer(book), "data");
    const QByteArray csv =
        demoReportCsv(report == u"sales-summary"_s ? u"sales-by-day"_s : report, data);
    if (format == QLatin1String("pdf"))
        return FakeResponse::raw(200, demoReportPdf(report, book.period, csv), "application/pdf")
            .withHeader("Content-Disposition", "attachment; filename=\"" + base + ".pdf\"");
    return FakeResponse::raw(200, csv, "text/csv")
        .withHeader("Content-Disposition", "attachment; filename=\"" + base + ".csv\"");
}

void demoReportRoute(FakeBackend &retail, const char *report, DemoReportAnswer answer)
{
    const QString name = QString::fromLatin1(report);
    const std::shared_ptr<DemoSalesBook> books = demoSalesBook(retail);
    FakeBackend *backend = &retail;
    retail.on("GET", QStringLiteral("/api/v1/reports/") + name,
              [name, answer, books, backend](const RecordedRequest &request, const RouteParams &) {
                  if (!demoCallerReadsReports(request)) {
                      return FakeResponse::json(
                          403, Json{{"message", "You do not have permission to view reports."}});
                  }
                  const std::optional<DemoReportPeriod> period = demoReportPeriod(request);
                  if (!period) {
                      return FakeResponse::json(
                          422, Json{{"message", "The from and to dates are required."}});
                  }
                  DemoReportBook book;
                  book.retail = backend;
                  book.request = &request;
                  book.period = *period;
                  book.source = demoBookSource(request);
                  book.all = demoBookSales(books->of(request).orders);
                  book.sales = demoBookSalesOn(book.all, period->from, period->to, book.source);
                  book.refunds = demoBookRefundsOn(book.all, period->from, period->to, book.source);
                  if (!request.queryValue(QStringLiteral("format")).isEmpty())
                      return demoReportExport(name, book, answer);
                  return FakeResponse::json(200, answer(book));
              });
}

} // namespace

void registerDemoReportRoutes(FakeBackend &retail)
{
    demoReportRoute(retail, "sales-summary", demoSalesSummary);
    demoReportRoute(retail, "sales-by-day", demoSalesByDay);
    demoReportRoute(retail, "sales-by-hour", demoSalesByHour);
    demoReportRoute(retail, "sales-by-payment", demoSalesByPayment);
    demoReportRoute(retail, "sales-by-staff", demoSalesByStaff);
    demoReportRoute(retail, "sales-by-day-payment", demoSalesByDayPayment);
    demoReportRoute(retail, "top-products", [](const DemoReportBook &book) {
        bool ok = false;
        const int limit = book.request->queryValue(QStringLiteral("limit")).toInt(&ok);
        return demoTopProducts(book, book.request->queryValue(QStringLiteral("sort")),
                               ok ? limit : 25);
    });
    demoReportRoute(retail, "refunds",
                    [](const DemoReportBook &book) { return demoRefundsReport(book.refunds); });
    demoReportRoute(retail, "tax-summary", [](const DemoReportBook &book) {
        return demoTaxSummaryReport(book.sales, demoReportTaxRates(book));
    });
    demoReportRoute(retail, "customer-analytics", [](const DemoReportBook &book) {
        bool ok = false;
        const int top = book.request->queryValue(QStringLiteral("top")).toInt(&ok);
        return demoCustomerAnalyticsReport(book.sales, book.all, ok ? top : 10);
    });
    demoReportRoute(retail, "staff-performance", [](const DemoReportBook &book) {
        return demoStaffPerformanceReport(book.sales);
    });
    demoReportRoute(retail, "orders-list", demoOrdersList);
    demoReportRoute(retail, "sales-by-product", demoSalesByProduct);
}

} // namespace kelvra::test
