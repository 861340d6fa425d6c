// The retail backend's sales reports for the demo stores over any period: one figure a day
// paid by cash and bank transfer, the period just before for comparison, and the CSV and PDF
// renderings. Staff without a reports permission are refused as the server refuses them.

#include "support/demo_finance_reports.h"
#include "support/demo_routes.h"
#include "support/fake_response.h"
#include "support/recorded_request.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include <algorithm>
#include <cstdint>

namespace kelvra::test {

namespace {

struct DemoReportDay {
    QDate date;
    std::int64_t cashCents = 0;
    std::int64_t bankCents = 0;
    int orders = 0;

    std::int64_t totalCents() const { return cashCents + bankCents; }
};

double demoReportAmount(std::int64_t cents)
{
    return double(cents) / 100.0;
}

// The same figures for a day on every run.
DemoReportDay demoReportDay(const QDate &date)
{
    const qint64 day = date.toJulianDay();
    return DemoReportDay{date, 150000 + (day % 7) * 12500, 80000 + (day % 5) * 9000,
                         int(12 + day % 6)};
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

QList<DemoReportDay> demoReportDays(const DemoReportPeriod &period)
{
    QList<DemoReportDay> days;
    for (QDate date = period.from; date <= period.to; date = date.addDays(1))
        days.append(demoReportDay(date));
    return days;
}

// Point-of-sale sales are the cash; online ones the transfers.
std::int64_t demoReportCash(const DemoReportDay &day, const QString &source)
{
    return source == QLatin1String("online") ? 0 : day.cashCents;
}

std::int64_t demoReportBank(const DemoReportDay &day, const QString &source)
{
    return source == QLatin1String("pos") ? 0 : day.bankCents;
}

Json demoReportTotals(const QList<DemoReportDay> &days, const QString &source)
{
    std::int64_t gross = 0;
    int orders = 0;
    for (const DemoReportDay &day : days) {
        gross += demoReportCash(day, source) + demoReportBank(day, source);
        orders += day.orders;
    }
    const std::int64_t discounts = gross / 40;
    const std::int64_t refunds = gross / 100;
    const std::int64_t tax = gross * 8 / 108;
    return Json{{"orders", orders},
                {"gross_sales", demoReportAmount(gross)},
                {"net_sales", demoReportAmount(gross - refunds)},
                {"total_tax", demoReportAmount(tax)},
                {"total_discounts", demoReportAmount(discounts)},
                {"avg_order_value", orders ? demoReportAmount(gross / orders) : 0.0},
                {"refunds", demoReportAmount(refunds)}};
}

Json demoSalesSummary(const DemoReportPeriod &period, const QString &source)
{
    const qint64 length = period.from.daysTo(period.to) + 1;
    const DemoReportPeriod previous{period.from.addDays(-length), period.from.addDays(-1)};
    return Json{{"data",
                 {{"period",
                   {{"from", period.from.toString(Qt::ISODate).toStdString()},
                    {"to", period.to.toString(Qt::ISODate).toStdString()}}},
                  {"totals", demoReportTotals(demoReportDays(period), source)},
                  {"previous", {{"totals", demoReportTotals(demoReportDays(previous), source)}}}}}};
}

Json demoSalesByDay(const DemoReportPeriod &period, const QString &source)
{
    Json series = Json::array();
    for (const DemoReportDay &day : demoReportDays(period)) {
        const std::int64_t sales = demoReportCash(day, source) + demoReportBank(day, source);
        series.push_back({{"date", day.date.toString(Qt::ISODate).toStdString()},
                          {"orders", day.orders},
                          {"sales", demoReportAmount(sales)},
                          {"tax", demoReportAmount(sales * 8 / 108)}});
    }
    return Json{{"data", {{"series", series}}}};
}

Json demoSalesByHour(const DemoReportPeriod &period, const QString &source)
{
    std::int64_t total = 0;
    for (const DemoReportDay &day : demoReportDays(period))
        total += demoReportCash(day, source) + demoReportBank(day, source);
    // Opening hours 9 to 21, busiest at lunch and after work.
    const int weights[] = {3, 5, 7, 10, 12, 8, 6, 6, 8, 11, 9, 5, 2};
    Json buckets = Json::array();
    for (int i = 0; i < 13; ++i) {
        buckets.push_back(
            {{"hour", 9 + i}, {"label", ""}, {"sales", demoReportAmount(total * weights[i] / 92)}});
    }
    return Json{{"data", {{"buckets", buckets}}}};
}

Json demoSalesByPayment(const DemoReportPeriod &period, const QString &source)
{
    std::int64_t cash = 0;
    std::int64_t bank = 0;
    int orders = 0;
    for (const DemoReportDay &day : demoReportDays(period)) {
        cash += demoReportCash(day, source);
        bank += demoReportBank(day, source);
        orders += day.orders;
    }
    Json breakdown = Json::array();
    const auto add = [&breakdown](const char *gateway, int count, std::int64_t gross) {
        if (gross == 0)
            return;
        breakdown.push_back({{"gateway", gateway},
                             {"orders", count},
                             {"legs", count},
                             {"gross", demoReportAmount(gross)},
                             {"refunded", demoReportAmount(gross / 100)},
                             {"total", demoReportAmount(gross - gross / 100)}});
    };
    add("cash", orders * 2 / 3, cash);
    add("bank_transfer", orders - orders * 2 / 3, bank);
    return Json{{"data", {{"breakdown", breakdown}}}};
}

Json demoSalesByStaff(const DemoReportPeriod &period, const QString &source)
{
    std::int64_t total = 0;
    int orders = 0;
    for (const DemoReportDay &day : demoReportDays(period)) {
        total += demoReportCash(day, source) + demoReportBank(day, source);
        orders += day.orders;
    }
    const int first = orders * 3 / 5;
    const std::int64_t firstSales = total * 3 / 5;
    const auto member = [](const char *name, int count, std::int64_t sales) {
        return Json{{"name", name},
                    {"orders", count},
                    {"sales", demoReportAmount(sales)},
                    {"avg_basket", count ? demoReportAmount(sales / count) : 0.0}};
    };
    return Json{
        {"data",
         {{"staff", Json::array({member("Mariyam Shareef", first, firstSales),
                                 member("Ali Hameed", orders - first, total - firstSales)})}}}};
}

Json demoSalesByDayPayment(const DemoReportPeriod &period)
{
    Json days = Json::array();
    std::int64_t cash = 0;
    std::int64_t bank = 0;
    for (const DemoReportDay &day : demoReportDays(period)) {
        cash += day.cashCents;
        bank += day.bankCents;
        days.push_back({{"date", day.date.toString(Qt::ISODate).toStdString()},
                        {"cash", demoReportAmount(day.cashCents)},
                        {"bank_transfer", demoReportAmount(day.bankCents)},
                        {"total", demoReportAmount(day.totalCents())}});
    }
    return Json{{"data",
                 {{"gateways", Json::array({"cash", "bank_transfer"})},
                  {"days", days},
                  {"grand_totals",
                   {{"cash", demoReportAmount(cash)},
                    {"bank_transfer", demoReportAmount(bank)},
                    {"total", demoReportAmount(cash + bank)}}}}}};
}

Json demoTopProducts(const DemoReportPeriod &period, const QString &sort, int limit)
{
    const qint64 days = period.from.daysTo(period.to) + 1;
    struct Line {
        const char *title;
        const char *sku;
        int perDay;
        std::int64_t priceCents;
    };
    const Line lines[] = {
        {"Mineral water 1.5L", "WAT-150", 14, 1200}, {"Basmati rice 5kg", "RIC-500", 3, 18500},
        {"Cola 330ml", "COL-330", 11, 1500},         {"Tuna chunks 185g", "TUN-185", 6, 3200},
        {"Fresh milk 1L", "MLK-100", 8, 2800},
    };
    QList<Json> products;
    for (const Line &line : lines) {
        const qint64 quantity = line.perDay * days;
        products.append(Json{{"title", line.title},
                             {"sku", line.sku},
                             {"quantity", quantity},
                             {"revenue", demoReportAmount(quantity * line.priceCents)}});
    }
    const bool byQuantity = sort == QLatin1String("quantity");
    std::stable_sort(products.begin(), products.end(), [byQuantity](const Json &a, const Json &b) {
        const char *key = byQuantity ? "quantity" : "revenue";
        return a[key].get<double>() > b[key].get<double>();
    });
    Json list = Json::array();
    for (qsizetype i = 0; i < products.size() && i < limit; ++i)
        list.push_back(products[i]);
    return Json{{"data", {{"products", list}}}};
}

// Every sale of the period, whatever its source.
DemoPeriodSales demoPeriodSales(const DemoReportPeriod &period)
{
    DemoPeriodSales sales{period.to, int(period.from.daysTo(period.to) + 1), 0, 0};
    for (const DemoReportDay &day : demoReportDays(period)) {
        sales.grossCents += day.totalCents();
        sales.orders += day.orders;
    }
    return sales;
}

// A return every third day; the amount is the overview's refunds.
Json demoRefunds(const DemoReportPeriod &period)
{
    const DemoPeriodSales sales = demoPeriodSales(period);
    return demoRefundsReport(sales, sales.days / 3, sales.grossCents / 100);
}

// The CSV rendering: the report's rows as the server writes them.
QByteArray demoReportCsv(const QString &report, const DemoReportPeriod &period,
                         const QString &source)
{
    QByteArray csv;
    if (report == QLatin1String("sales-by-day-payment")) {
        csv = "date,cash,bank_transfer,total\n";
        for (const DemoReportDay &day : demoReportDays(period)) {
            csv += day.date.toString(Qt::ISODate).toUtf8() + ',' +
                   QByteArray::number(demoReportAmount(day.cashCents), 'f', 2) + ',' +
                   QByteArray::number(demoReportAmount(day.bankCents), 'f', 2) + ',' +
                   QByteArray::number(demoReportAmount(day.totalCents()), 'f', 2) + '\n';
        }
        return csv;
    }
    csv = "date,orders,sales\n";
    for (const DemoReportDay &day : demoReportDays(period)) {
        csv += day.date.toString(Qt::ISODate).toUtf8() + ',' + QByteArray::number(day.orders) +
               ',' +
               QByteArray::number(
                   demoReportAmount(demoReportCash(day, source) + demoReportBank(day, source)), 'f',
                   2) +
               '\n';
    }
    return csv;
}

FakeResponse demoReportExport(const QString &report, const RecordedRequest &request,
                              const DemoReportPeriod &period)
{
    const QString format = request.queryValue(QStringLiteral("format"));
    const QString source = request.queryValue(QStringLiteral("source"));
    const QByteArray base = report.toUtf8() + '_' + period.from.toString(Qt::ISODate).toUtf8() +
                            '_' + period.to.toString(Qt::ISODate).toUtf8();
    if (format == QLatin1String("pdf")) {
        const QByteArray content = "BT /F2 16 Tf 40 800 Td " +
                                   demoPdfText(QStringLiteral("Kelvra Demo Mart - ") + report) +
                                   " Tj ET";
        return FakeResponse::raw(200, demoOnePagePdf(content, 595, 842), "application/pdf")
            .withHeader("Content-Disposition", "attachment; filename=\"" + base + ".pdf\"");
    }
    return FakeResponse::raw(200, demoReportCsv(report, period, source), "text/csv")
        .withHeader("Content-Disposition", "attachment; filename=\"" + base + ".csv\"");
}

using DemoReportAnswer = std::function<Json(const RecordedRequest &, const DemoReportPeriod &)>;

void demoReportRoute(FakeBackend &retail, const char *report, DemoReportAnswer answer)
{
    const QString name = QString::fromLatin1(report);
    retail.on("GET", QStringLiteral("/api/v1/reports/") + name,
              [name, answer](const RecordedRequest &request, const RouteParams &) {
                  if (!demoCallerReadsReports(request)) {
                      return FakeResponse::json(
                          403, Json{{"message", "You do not have permission to view reports."}});
                  }
                  const std::optional<DemoReportPeriod> period = demoReportPeriod(request);
                  if (!period) {
                      return FakeResponse::json(
                          422, Json{{"message", "The from and to dates are required."}});
                  }
                  if (!request.queryValue(QStringLiteral("format")).isEmpty())
                      return demoReportExport(name, request, *period);
                  return FakeResponse::json(200, answer(request, *period));
              });
}

QString demoReportSource(const RecordedRequest &request)
{
    const QString source = request.queryValue(QStringLiteral("source"));
    return source.isEmpty() ? QStringLiteral("all") : source;
}

// The period's orders as the orders list reads them: 18 a day, one more on the first four days
// of each week (130 over 7 days), each with one to three lines. The same orders on every run.
struct DemoListedLine {
    QString title;
    QString variant;
    QString sku;
    int quantity = 1;
    std::int64_t unitCents = 0;
};

struct DemoListedOrder {
    QDateTime createdAt;
    int number = 0;
    QString financial;
    QString fulfillment;
    QString gateway;
    QString source;
    QString customer;
    QString customerId;
    QString staff;
    QString staffId;
    QList<DemoListedLine> lines;

    std::int64_t subtotalCents() const
    {
        std::int64_t sum = 0;
        for (const DemoListedLine &line : lines)
            sum += line.unitCents * line.quantity;
        return sum;
    }
    std::int64_t taxCents() const { return subtotalCents() * 8 / 100; }
    std::int64_t totalCents() const { return subtotalCents() + taxCents(); }
};

QList<DemoListedOrder> demoListedOrders(const DemoReportPeriod &period)
{
    static const char *const financial[] = {"paid", "paid",          "pending",
                                            "paid", "refunded",      "partially_refunded",
                                            "paid", "partially_paid"};
    static const char *const fulfillment[] = {"fulfilled", "unfulfilled", "shipped",
                                              "delivered", "fulfilled",   "partial"};
    static const char *const customers[] = {"Aisha Rasheed", "Mohamed Nizam", "Hawwa Nashid",
                                            "Ibrahim Faisal", "Mariyam Shifa"};
    static const char *const staff[] = {"Aisha", "Hassan", "Leena"};
    static const DemoListedLine products[] = {
        {QStringLiteral("Coconut oil"), QStringLiteral("500 ml"), QStringLiteral("CO-500"), 1,
         4500},
        {QStringLiteral("Tuna flakes"), QStringLiteral("Can"), QStringLiteral("TF-185"), 2, 2250},
        {QStringLiteral("Basmati rice"), QStringLiteral("5 kg"), QStringLiteral("BR-5"), 1, 18900},
        {QStringLiteral("Green tea"), QStringLiteral("25 bags"), QStringLiteral("GT-25"), 3, 3500},
    };
    QList<DemoListedOrder> orders;
    int number = 1001 + int(period.from.toJulianDay() % 1000) * 200;
    for (QDate date = period.from; date <= period.to; date = date.addDays(1)) {
        const int count = 18 + (date.dayOfWeek() <= 4 ? 1 : 0);
        for (int i = 0; i < count; ++i, ++number) {
            DemoListedOrder order;
            order.createdAt = QDateTime(date, QTime(8 + i % 12, (i * 7) % 60), Qt::UTC);
            order.number = number;
            order.financial = QString::fromLatin1(financial[number % 8]);
            order.fulfillment = QString::fromLatin1(fulfillment[number % 6]);
            order.gateway =
                number % 3 == 0 ? QStringLiteral("bank_transfer") : QStringLiteral("cash");
            order.source = number % 4 == 0 ? QStringLiteral("online") : QStringLiteral("pos");
            order.customer = QString::fromLatin1(customers[number % 5]);
            order.customerId = QStringLiteral("cu-%1").arg(number % 5 + 1);
            order.staff = QString::fromLatin1(staff[number % 3]);
            order.staffId = QStringLiteral("st-%1").arg(number % 3 + 1);
            for (int line = 0; line <= number % 3; ++line)
                order.lines.append(products[(number + line) % 4]);
            orders.append(order);
        }
    }
    return orders;
}

bool demoListedOrderMatches(const DemoListedOrder &order, const RecordedRequest &request)
{
    const auto oneOf = [&request](const char *key, const QString &value) {
        const QString chosen = request.queryValue(QString::fromLatin1(key));
        return chosen.isEmpty() || chosen.split(u',').contains(value);
    };
    const auto equals = [&request](const char *key, const QString &value) {
        const QString chosen = request.queryValue(QString::fromLatin1(key));
        return chosen.isEmpty() || chosen == value;
    };
    const QString source = demoReportSource(request);
    const QString search = request.queryValue(QStringLiteral("search"));
    return oneOf("financial_status", order.financial) &&
           oneOf("fulfillment_status", order.fulfillment) && equals("gateway", order.gateway) &&
           equals("staff_id", order.staffId) && equals("customer_id", order.customerId) &&
           (source == QLatin1String("all") || source == order.source) &&
           (search.isEmpty() || QString::number(order.number).contains(search) ||
            order.customer.contains(search, Qt::CaseInsensitive));
}

Json demoOrdersList(const RecordedRequest &request, const DemoReportPeriod &period)
{
    QList<DemoListedOrder> orders;
    for (const DemoListedOrder &order : demoListedOrders(period)) {
        if (demoListedOrderMatches(order, request))
            orders.append(order);
    }
    const QString sort = request.queryValue(QStringLiteral("sort"));
    const bool ascending = request.queryValue(QStringLiteral("direction")) == QLatin1String("asc");
    const auto key = [&sort](const DemoListedOrder &order) -> qint64 {
        if (sort == QLatin1String("total"))
            return order.totalCents();
        if (sort == QLatin1String("subtotal"))
            return order.subtotalCents();
        if (sort == QLatin1String("tax"))
            return order.taxCents();
        if (sort == QLatin1String("order_number"))
            return order.number;
        return order.createdAt.toSecsSinceEpoch();
    };
    std::stable_sort(orders.begin(), orders.end(), [&](const auto &a, const auto &b) {
        return ascending ? key(a) < key(b) : key(a) > key(b);
    });
    const bool byLine = request.queryValue(QStringLiteral("group_by")) == QLatin1String("line");
    bool ok = false;
    int perPage = request.queryValue(QStringLiteral("per_page")).toInt(&ok);
    if (!ok || perPage < 1)
        perPage = 50;
    int page = request.queryValue(QStringLiteral("page")).toInt(&ok);
    if (!ok || page < 1)
        page = 1;

    Json rows = Json::array();
    std::int64_t subtotal = 0;
    std::int64_t tax = 0;
    int lines = 0;
    int units = 0;
    QList<Json> all;
    for (const DemoListedOrder &order : orders) {
        subtotal += order.subtotalCents();
        tax += order.taxCents();
        Json head{{"created_at", order.createdAt.toString(Qt::ISODate).toStdString()},
                  {"order_number", std::to_string(order.number)},
                  {"financial_status", order.financial.toStdString()},
                  {"fulfillment_status", order.fulfillment.toStdString()},
                  {"gateway", order.gateway.toStdString()},
                  {"source", order.source.toStdString()},
                  {"customer_name", order.customer.toStdString()},
                  {"staff_name", order.staff.toStdString()}};
        int orderUnits = 0;
        for (const DemoListedLine &line : order.lines) {
            orderUnits += line.quantity;
            ++lines;
            if (!byLine)
                continue;
            Json row = head;
            const std::int64_t lineSubtotal = line.unitCents * line.quantity;
            row["title"] = line.title.toStdString();
            row["variant_title"] = line.variant.toStdString();
            row["sku"] = line.sku.toStdString();
            row["quantity"] = line.quantity;
            row["unit_price"] = demoReportAmount(line.unitCents);
            row["line_discount"] = 0.0;
            row["line_subtotal"] = demoReportAmount(lineSubtotal);
            row["line_tax"] = demoReportAmount(lineSubtotal * 8 / 100);
            row["line_total"] = demoReportAmount(lineSubtotal + lineSubtotal * 8 / 100);
            all.append(std::move(row));
        }
        units += orderUnits;
        if (byLine)
            continue;
        Json row = head;
        row["items_count"] = int(order.lines.size());
        row["units_count"] = orderUnits;
        row["subtotal"] = demoReportAmount(order.subtotalCents());
        row["discounts"] = 0.0;
        row["tax"] = demoReportAmount(order.taxCents());
        row["shipping"] = 0.0;
        row["tip"] = 0.0;
        row["total"] = demoReportAmount(order.totalCents());
        all.append(std::move(row));
    }
    const int total = int(all.size());
    const int lastPage = std::max(1, (total + perPage - 1) / perPage);
    for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
        rows.push_back(all[i]);
    Json data{{"totals",
               {{"orders", int(orders.size())},
                {"lines", lines},
                {"units", units},
                {"subtotal", demoReportAmount(subtotal)},
                {"discounts", 0.0},
                {"tax", demoReportAmount(tax)},
                {"shipping", 0.0},
                {"tip", 0.0},
                {"total", demoReportAmount(subtotal + tax)}}},
              {"pagination", {{"current_page", page}, {"last_page", lastPage}, {"total", total}}}};
    data[byLine ? "lines" : "orders"] = std::move(rows);
    return Json{{"data", std::move(data)}};
}

// The period's sales per product (40 products) or per variant (three of each, 120 rows); the
// same figures for a period on every run.
Json demoSalesByProduct(const RecordedRequest &request, const DemoReportPeriod &period)
{
    const bool byVariant =
        request.queryValue(QStringLiteral("group_by")) == QLatin1String("variant");
    const bool withZero =
        request.queryValue(QStringLiteral("include_zero")) == QLatin1String("true");
    const QString search = request.queryValue(QStringLiteral("search"));
    const int days = int(period.from.daysTo(period.to)) + 1;
    static const char *const variants[] = {"Small", "Medium", "Large"};
    QList<Json> all;
    std::int64_t net = 0;
    std::int64_t cogs = 0;
    int units = 0;
    for (int product = 1; product <= 42; ++product) {
        const bool sold = product <= 40;
        if (!sold && !withZero)
            continue;
        for (int variant = 0; variant < (byVariant ? 3 : 1); ++variant) {
            const QString title = QStringLiteral("Demo product %1").arg(product);
            if (!search.isEmpty() && !title.contains(search, Qt::CaseInsensitive))
                continue;
            const int sold_units = sold ? (product % 7 + 1) * days / (byVariant ? 3 : 1) : 0;
            const std::int64_t price = 1500 + product * 125;
            const std::int64_t revenue = sold_units * price;
            const std::int64_t cost = revenue * 6 / 10;
            net += revenue;
            cogs += cost;
            units += sold_units;
            Json row{{"title", title.toStdString()},
                     {"sku",
                      QStringLiteral("DP-%1").arg(product, 3, 10, QLatin1Char('0')).toStdString()},
                     {"orders", sold_units},
                     {"units_sold", sold_units},
                     {"gross_revenue", demoReportAmount(revenue)},
                     {"line_discounts", 0.0},
                     {"net_revenue", demoReportAmount(revenue)},
                     {"cogs", demoReportAmount(cost)},
                     {"gross_profit", demoReportAmount(revenue - cost)},
                     {"margin_pct", revenue > 0 ? 40.0 : 0.0},
                     {"avg_price", demoReportAmount(price)}};
            if (byVariant)
                row["variant_title"] = variants[variant];
            all.append(std::move(row));
        }
    }
    bool ok = false;
    int perPage = request.queryValue(QStringLiteral("per_page")).toInt(&ok);
    if (!ok || perPage < 1)
        perPage = 50;
    int page = request.queryValue(QStringLiteral("page")).toInt(&ok);
    if (!ok || page < 1)
        page = 1;
    const int total = int(all.size());
    Json rows = Json::array();
    for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
        rows.push_back(all[i]);
    return Json{{"data",
                 {{"totals",
                   {{"units_sold", units},
                    {"orders", units},
                    {"gross_revenue", demoReportAmount(net)},
                    {"line_discounts", 0.0},
                    {"net_revenue", demoReportAmount(net)},
                    {"cogs", demoReportAmount(cogs)},
                    {"gross_profit", demoReportAmount(net - cogs)},
                    {"margin_pct", net > 0 ? 40.0 : 0.0}}},
                  {"rows", std::move(rows)},
                  {"pagination",
                   {{"current_page", page},
                    {"last_page", std::max(1, (total + perPage - 1) / perPage)},
                    {"total", total}}}}}};
}
} // namespace

void registerDemoReportRoutes(FakeBackend &retail)
{
    demoReportRoute(retail, "sales-summary", [](const RecordedRequest &r, const auto &p) {
        return demoSalesSummary(p, demoReportSource(r));
    });
    demoReportRoute(retail, "sales-by-day", [](const RecordedRequest &r, const auto &p) {
        return demoSalesByDay(p, demoReportSource(r));
    });
    demoReportRoute(retail, "sales-by-hour", [](const RecordedRequest &r, const auto &p) {
        return demoSalesByHour(p, demoReportSource(r));
    });
    demoReportRoute(retail, "sales-by-payment", [](const RecordedRequest &r, const auto &p) {
        return demoSalesByPayment(p, demoReportSource(r));
    });
    demoReportRoute(retail, "sales-by-staff", [](const RecordedRequest &r, const auto &p) {
        return demoSalesByStaff(p, demoReportSource(r));
    });
    demoReportRoute(retail, "sales-by-day-payment", [](const RecordedRequest &, const auto &p) {
        return demoSalesByDayPayment(p);
    });
    demoReportRoute(retail, "top-products", [](const RecordedRequest &r, const auto &p) {
        bool ok = false;
        const int limit = r.queryValue(QStringLiteral("limit")).toInt(&ok);
        return demoTopProducts(p, r.queryValue(QStringLiteral("sort")), ok ? limit : 25);
    });
    demoReportRoute(retail, "refunds",
                    [](const RecordedRequest &, const auto &p) { return demoRefunds(p); });
    demoReportRoute(retail, "tax-summary", [](const RecordedRequest &, const auto &p) {
        return demoTaxSummaryReport(demoPeriodSales(p));
    });
    demoReportRoute(retail, "customer-analytics", [](const RecordedRequest &r, const auto &p) {
        bool ok = false;
        const int top = r.queryValue(QStringLiteral("top")).toInt(&ok);
        return demoCustomerAnalyticsReport(demoPeriodSales(p), ok ? top : 10);
    });
    demoReportRoute(retail, "staff-performance", [](const RecordedRequest &, const auto &p) {
        return demoStaffPerformanceReport(demoPeriodSales(p));
    });
    demoReportRoute(retail, "orders-list", demoOrdersList);
    demoReportRoute(retail, "sales-by-product", demoSalesByProduct);
}

} // namespace kelvra::test
