// The back-office dashboard of the demo stores for any period, counted from the store's book of
// orders (demo_sales_book.h) as the reports are: the period's sales with the period before for
// the trend, the three equal periods of the comparison, the payment statuses as an object and
// the fulfilment statuses as a list, the best sellers, the five newest orders, the orders
// waiting for payment (five listed, each the order the book serves) and the online orders
// waiting for fulfilment (three listed). Staff without a reports scope are refused as the
// server refuses them.

#include "foundation/utils/format/formatting.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/demo_sales_book.h"
#include "support/fake_response.h"
#include "support/recorded_request.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <cstdint>
#include <map>

using namespace Qt::StringLiterals;

namespace kelvra::test {

namespace {

double demoDashboardAmount(std::int64_t cents)
{
    return double(cents) / 100.0;
}

std::string demoDashboardIso(const QDateTime &moment)
{
    return moment.toString(Qt::ISODateWithMs).toStdString();
}

// The orders placed from `from` to `to`, cancelled ones left out, and the local days they span
// (at most a year and a day of them).
struct DemoDashboardPeriod {
    QDateTime from;
    QDateTime to;
    QList<DemoBookSale> sales;
    QList<QDate> days;

    std::int64_t revenueCents() const
    {
        std::int64_t sum = 0;
        for (const DemoBookSale &sale : sales)
            sum += sale.totalCents;
        return sum;
    }
    int orders() const { return int(sales.size()); }
};

DemoDashboardPeriod demoDashboardPeriod(const QList<DemoBookSale> &book, const QDateTime &from,
                                        const QDateTime &to)
{
    DemoDashboardPeriod period{from, to, {}, {}};
    for (const DemoBookSale &sale : book)
        if (!sale.cancelled && sale.at >= from && sale.at <= to)
            period.sales.append(sale);
    const QDate last = to.toLocalTime().date();
    for (QDate day = from.toLocalTime().date(); day <= last && period.days.size() < 367;
         day = day.addDays(1))
        period.days.append(day);
    return period;
}

Json demoDashboardSeries(const DemoDashboardPeriod &period)
{
    QHash<QDate, std::pair<std::int64_t, int>> byDay;
    for (const DemoBookSale &sale : period.sales) {
        auto &day = byDay[sale.day()];
        day.first += sale.totalCents;
        ++day.second;
    }
    Json points = Json::array();
    for (const QDate &day : period.days) {
        const auto figures = byDay.value(day);
        points.push_back({{"date", day.toString(Qt::ISODate).toStdString()},
                          {"revenue", demoDashboardAmount(figures.first)},
                          {"orders", figures.second}});
    }
    return points;
}

Json demoDashboardComparison(const DemoDashboardPeriod &period)
{
    std::int64_t gross = 0, subtotal = 0, tax = 0, discounts = 0;
    for (const DemoBookSale &sale : period.sales) {
        gross += sale.totalCents;
        subtotal += sale.subtotalCents;
        tax += sale.taxCents;
        discounts += sale.discountCents;
    }
    const int orders = period.orders();
    return {{"from", demoDashboardIso(period.from)},
            {"to", demoDashboardIso(period.to)},
            {"orders", orders},
            {"gross_sales", demoDashboardAmount(gross)},
            {"subtotal", demoDashboardAmount(subtotal)},
            {"total_tax", demoDashboardAmount(tax)},
            {"total_discounts", demoDashboardAmount(discounts)},
            {"avg_order_value", orders > 0 ? demoDashboardAmount(gross / orders) : 0.0}};
}

// How the dashboard groups a payment status: still owed, paid, paid in part, given back.
QString demoDashboardPaymentGroup(const QString &status)
{
    if (status == u"paid"_s || status == u"partially_paid"_s)
        return status;
    if (status == u"refunded"_s || status == u"partially_refunded"_s)
        return u"refunded"_s;
    return u"pending"_s;
}

bool demoDashboardAwaitsPayment(const DemoBookSale &sale)
{
    return !sale.cancelled && (sale.financial == u"pending"_s || sale.financial == u"on_credit"_s);
}

bool demoDashboardAwaitsFulfilment(const DemoBookSale &sale)
{
    return !sale.cancelled && sale.source != u"pos"_s && sale.fulfillment == u"unfulfilled"_s;
}

Json demoDashboardCustomer(const DemoBookSale &sale)
{
    return sale.customerName.isEmpty()
               ? Json()
               : Json{{"name", sale.customerName.toStdString()}, {"email", nullptr}};
}

// The newest orders of the book that `wanted` picks, at most `listed` of them, with how many
// there are in all.
Json demoDashboardWaiting(const QList<DemoBookSale> &book, bool (*wanted)(const DemoBookSale &),
                          int listed)
{
    Json orders = Json::array();
    int count = 0;
    for (auto it = book.crbegin(); it != book.crend(); ++it) {
        if (!wanted(*it))
            continue;
        ++count;
        if (int(orders.size()) >= listed)
            continue;
        Json entry = {{"id", it->id.toStdString()},
                      {"order_number", it->number.toStdString()},
                      {"financial_status", it->financial.toStdString()},
                      {"fulfillment_status", it->fulfillment.toStdString()},
                      {"total_price", demoDashboardAmount(it->totalCents)},
                      {"created_at", demoDashboardIso(it->at)}};
        if (const Json customer = demoDashboardCustomer(*it); !customer.is_null())
            entry["customer"] = customer;
        if (!it->email.isEmpty())
            entry["email"] = it->email.toStdString();
        orders.push_back(std::move(entry));
    }
    return {{"count", count}, {"orders", std::move(orders)}};
}

Json demoDashboardRecentOrders(const QList<DemoBookSale> &book, const QDateTime &now)
{
    Json orders = Json::array();
    for (auto it = book.crbegin(); it != book.crend() && orders.size() < 5; ++it) {
        if (it->cancelled || it->at > now)
            continue;
        Json entry = {{"id", it->id.toStdString()},
                      {"order_number", it->number.toLongLong()},
                      {"total_price", demoDashboardAmount(it->totalCents)},
                      {"created_at", demoDashboardIso(it->at)}};
        if (!it->customerName.isEmpty())
            entry["customer"] = {{"name", it->customerName.toStdString()}};
        orders.push_back(std::move(entry));
    }
    return orders;
}

Json demoDashboardTopProducts(const DemoDashboardPeriod &period)
{
    struct Product {
        QString id;
        QString title;
        double quantity = 0;
        std::int64_t revenue = 0;
    };
    QList<Product> products;
    QHash<QString, qsizetype> at;
    for (const DemoBookSale &sale : period.sales)
        for (const DemoBookLine &line : sale.lines) {
            const QString key = line.productId.isEmpty() ? line.title : line.productId;
            if (!at.contains(key)) {
                at.insert(key, products.size());
                products.append(Product{line.productId, line.title});
            }
            Product &product = products[at.value(key)];
            product.quantity += line.quantity;
            product.revenue += line.netCents();
        }
    std::stable_sort(products.begin(), products.end(),
                     [](const Product &a, const Product &b) { return a.revenue > b.revenue; });
    Json top = Json::array();
    for (qsizetype i = 0; i < products.size() && i < 5; ++i)
        top.push_back(
            {{"product_id", products[i].id.isEmpty() ? Json() : Json(products[i].id.toStdString())},
             {"title", products[i].title.toStdString()},
             {"quantity", products[i].quantity},
             {"revenue", demoDashboardAmount(products[i].revenue)}});
    return top;
}

// The period's customers: who bought, who of them bought for the first time, and how many the
// book has bought from in all.
Json demoDashboardCustomers(const QList<DemoBookSale> &book, const DemoDashboardPeriod &period)
{
    QHash<QString, QDateTime> first;
    for (const DemoBookSale &sale : book)
        if (!sale.cancelled && !sale.customerId.isEmpty() &&
            (!first.contains(sale.customerId) || sale.at < first.value(sale.customerId)))
            first.insert(sale.customerId, sale.at);
    QSet<QString> buying;
    for (const DemoBookSale &sale : period.sales)
        if (!sale.customerId.isEmpty())
            buying.insert(sale.customerId);
    int fresh = 0;
    for (const QString &id : buying)
        fresh += first.value(id) >= period.from ? 1 : 0;
    return {
        {"total", int(first.size())}, {"new", fresh}, {"returning", int(buying.size()) - fresh}};
}

std::optional<QDateTime> demoDashboardMoment(const RecordedRequest &request, const char *key)
{
    const QString text = request.queryValue(QString::fromLatin1(key));
    if (text.isEmpty())
        return std::nullopt;
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

} // namespace

void registerDemoDashboardRoutes(FakeBackend &retail)
{
    const std::shared_ptr<DemoSalesBook> books = demoSalesBook(retail);
    retail.on(
        "GET", QStringLiteral("/api/v1/analytics/dashboard"),
        [books](const RecordedRequest &request, const RouteParams &) {
            if (!demoCallerReadsReports(request)) {
                return FakeResponse::json(
                    403, Json{{"message", "You do not have permission to view the dashboard."}});
            }
            const QDateTime now = demoNow();
            const QDateTime to = demoDashboardMoment(request, "to").value_or(now);
            const QDateTime from =
                demoDashboardMoment(request, "from").value_or(to.addSecs(-30 * 24 * 3600));
            if (from > to)
                return FakeResponse::json(
                    422, Json{{"message", "The from date must be before the to date."}});
            const QList<DemoBookSale> book = demoBookSales(books->of(request).orders);
            // The two periods before, of the same length, each ending just before the next.
            const qint64 length = from.msecsTo(to);
            const QDateTime previousTo = from.addMSecs(-1);
            const QDateTime previousFrom = previousTo.addMSecs(-length);
            const QDateTime previous2To = previousFrom.addMSecs(-1);
            const QDateTime previous2From = previous2To.addMSecs(-length);
            const DemoDashboardPeriod current = demoDashboardPeriod(book, from, to);
            const DemoDashboardPeriod previous =
                demoDashboardPeriod(book, previousFrom, previousTo);
            const DemoDashboardPeriod previous2 =
                demoDashboardPeriod(book, previous2From, previous2To);

            const std::int64_t gross = current.revenueCents();
            const std::int64_t before = previous.revenueCents();
            const int orders = current.orders();
            Json sales = {
                {"orders", orders},
                {"gross_sales", demoDashboardAmount(gross)},
                {"avg_order_value", orders > 0 ? demoDashboardAmount(gross / orders) : 0.0}};
            sales["change_pct"] =
                before > 0 ? Json(double(gross - before) * 100.0 / double(before)) : Json();
            Json byPayment = {{"paid", 0}, {"pending", 0}, {"partially_paid", 0}, {"refunded", 0}};
            QStringList fulfilmentOrder;
            QHash<QString, int> byFulfilmentCount;
            for (const DemoBookSale &sale : current.sales) {
                const std::string group = demoDashboardPaymentGroup(sale.financial).toStdString();
                byPayment[group] = byPayment[group].get<int>() + 1;
                if (!byFulfilmentCount.contains(sale.fulfillment))
                    fulfilmentOrder << sale.fulfillment;
                ++byFulfilmentCount[sale.fulfillment];
            }
            Json byFulfilment = Json::array();
            for (const QString &status : fulfilmentOrder)
                byFulfilment.push_back(
                    {{"status", status.toStdString()}, {"count", byFulfilmentCount.value(status)}});
            return FakeResponse::json(
                200,
                Json{{"data",
                      {{"period", {{"from", demoDashboardIso(from)}, {"to", demoDashboardIso(to)}}},
                       {"sales", std::move(sales)},
                       {"orders_by_status", std::move(byPayment)},
                       {"orders_by_fulfillment_status", std::move(byFulfilment)},
                       {"customers", demoDashboardCustomers(book, current)},
                       {"top_products", demoDashboardTopProducts(current)},
                       {"recent_orders", demoDashboardRecentOrders(book, now)},
                       {"pending_payments",
                        demoDashboardWaiting(book, demoDashboardAwaitsPayment, 5)},
                       {"pending_fulfillments",
                        demoDashboardWaiting(book, demoDashboardAwaitsFulfilment, 3)},
                       {"sales_over_time",
                        {{"current", demoDashboardSeries(current)},
                         {"previous", demoDashboardSeries(previous)},
                         {"previous_2", demoDashboardSeries(previous2)}}},
                       {"sales_comparison",
                        {{"current", demoDashboardComparison(current)},
                         {"previous", demoDashboardComparison(previous)},
                         {"previous_2", demoDashboardComparison(previous2)}}}}}});
        });
}

} // namespace kelvra::test
