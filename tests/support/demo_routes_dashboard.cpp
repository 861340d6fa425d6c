// The back-office dashboard of the demo stores for any period: one figure a day with the
// period before for the trend, the three equal periods of the comparison, the payment
// statuses as an object and the fulfilment statuses as a list, the best sellers, five recent
// orders, seven orders waiting for payment (five of them listed, each one the order book
// serves) and the order book's three newest online orders waiting for fulfilment, listed. Staff
// without a reports scope are refused as the server refuses them.

#include "foundation/utils/format/formatting.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_response.h"
#include "support/recorded_request.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include <algorithm>
#include <cstdint>

namespace kelvra::test {

namespace {

struct DemoDashboardDay {
    QDate date;
    std::int64_t revenueCents = 0;
    int orders = 0;
};

// The same figures for a day on every run.
DemoDashboardDay demoDashboardDay(const QDate &date)
{
    const qint64 day = date.toJulianDay();
    return DemoDashboardDay{date, 180000 + (day % 7) * 15500 + (day % 3) * 4250, int(14 + day % 5)};
}

double demoDashboardAmount(std::int64_t cents)
{
    return double(cents) / 100.0;
}

std::string demoDashboardIso(const QDateTime &moment)
{
    return moment.toString(Qt::ISODateWithMs).toStdString();
}

struct DemoDashboardPeriod {
    QDateTime from;
    QDateTime to;
    QList<DemoDashboardDay> days;

    std::int64_t revenueCents() const
    {
        std::int64_t sum = 0;
        for (const DemoDashboardDay &day : days)
            sum += day.revenueCents;
        return sum;
    }
    int orders() const
    {
        int sum = 0;
        for (const DemoDashboardDay &day : days)
            sum += day.orders;
        return sum;
    }
};

// The local days from `from` to `to`, at most a year and a day of them.
DemoDashboardPeriod demoDashboardPeriod(const QDateTime &from, const QDateTime &to)
{
    DemoDashboardPeriod period{from, to, {}};
    const QDate last = to.toLocalTime().date();
    for (QDate day = from.toLocalTime().date(); day <= last && period.days.size() < 367;
         day = day.addDays(1))
        period.days.append(demoDashboardDay(day));
    return period;
}

Json demoDashboardSeries(const DemoDashboardPeriod &period)
{
    Json points = Json::array();
    for (const DemoDashboardDay &day : period.days) {
        points.push_back({{"date", day.date.toString(Qt::ISODate).toStdString()},
                          {"revenue", demoDashboardAmount(day.revenueCents)},
                          {"orders", day.orders}});
    }
    return points;
}

Json demoDashboardComparison(const DemoDashboardPeriod &period)
{
    const std::int64_t gross = period.revenueCents();
    const int orders = period.orders();
    // Prices include 8% tax; a twentieth of the gross went in discounts.
    const std::int64_t tax = gross * 8 / 108;
    const std::int64_t discounts = gross / 20;
    return {{"from", demoDashboardIso(period.from)},
            {"to", demoDashboardIso(period.to)},
            {"orders", orders},
            {"gross_sales", demoDashboardAmount(gross)},
            {"subtotal", demoDashboardAmount(gross - tax)},
            {"total_tax", demoDashboardAmount(tax)},
            {"total_discounts", demoDashboardAmount(discounts)},
            {"avg_order_value", orders > 0 ? demoDashboardAmount(gross / orders) : 0.0}};
}

// Orders the order book holds that wait for payment: online orders of the older book.
Json demoDashboardPendingPayments(const QDateTime &now)
{
    static const struct {
        const char *id;
        int number;
        double total;
        const char *customer;
        const char *email;
    } waiting[] = {
        {"ord-1002", 1002, 245.0, "Mariyam Ali", "mariyam@example.mv"},
        {"ord-980", 980, 110.0, "Mohamed Zahir", nullptr},
        {"ord-974", 974, 172.5, nullptr, "shifa@example.mv"},
        {"ord-971", 971, 98.0, "Hussain Adam", nullptr},
        {"ord-968", 968, 135.0, nullptr, nullptr},
    };
    Json orders = Json::array();
    int hours = 3;
    for (const auto &order : waiting) {
        Json entry = {{"id", order.id},
                      {"order_number", std::to_string(order.number)},
                      {"financial_status", "pending"},
                      {"fulfillment_status", "unfulfilled"},
                      {"total_price", order.total},
                      {"created_at", demoDashboardIso(now.addSecs(-qint64(hours) * 3600))}};
        if (order.customer)
            entry["customer"] = {{"name", order.customer}, {"email", nullptr}};
        if (order.email)
            entry["email"] = order.email;
        orders.push_back(std::move(entry));
        hours += 9;
    }
    return {{"count", 7}, {"orders", std::move(orders)}};
}

// The three newest online orders of the order book that wait for fulfilment, listed as the
// server lists them.
Json demoDashboardPendingFulfillments()
{
    const Json book = demoOrderBookAtStart();
    Json orders = Json::array();
    for (auto it = book.rbegin(); it != book.rend() && orders.size() < 3; ++it) {
        const Json &order = *it;
        if (json::member(order, "fulfillment_status") != Json("unfulfilled") ||
            json::member(order, "is_pos_order") == Json(true) ||
            json::member(order, "is_cancelled") == Json(true))
            continue;
        orders.push_back({{"id", json::member(order, "id")},
                          {"order_number", json::member(order, "order_number")},
                          {"financial_status", json::member(order, "financial_status")},
                          {"fulfillment_status", "unfulfilled"},
                          {"total_price", json::member(order, "total_price")},
                          {"created_at", json::member(order, "created_at")},
                          {"customer", {{"name", json::member(order, "customer_name")}}}});
    }
    const int count = int(orders.size());
    return {{"count", count}, {"orders", std::move(orders)}};
}

Json demoDashboardRecentOrders(const QDateTime &now)
{
    static const struct {
        const char *id;
        int number;
        double total;
        const char *customer;
    } recent[] = {
        {"ord-1002", 1002, 245.0, "Mariyam Ali"}, {"ord-1001", 1001, 150.0, "Ibrahim Nasir"},
        {"ord-1000", 1000, 86.0, nullptr},        {"ord-999", 999, 204.5, "Aishath Leena"},
        {"ord-998", 998, 61.0, "Ali Shareef"},
    };
    Json orders = Json::array();
    int minutes = 25;
    for (const auto &order : recent) {
        Json entry = {{"id", order.id},
                      {"order_number", order.number},
                      {"total_price", order.total},
                      {"created_at", demoDashboardIso(now.addSecs(-qint64(minutes) * 60))}};
        if (order.customer)
            entry["customer"] = {{"name", order.customer}};
        orders.push_back(std::move(entry));
        minutes += 95;
    }
    return orders;
}

Json demoDashboardTopProducts(int orders)
{
    Json top = Json::array();
    int quantity = std::max(12, orders / 3);
    for (int position = 0; position < 5; ++position) {
        const Json product = demoCatalogueProductAt(position);
        if (product.is_null())
            break;
        const Json &variants = json::member(product, "variants");
        const double price = variants.is_array() && !variants.empty()
                                 ? DoubleConverter::fromJson(json::member(variants.at(0), "price"))
                                 : 10.0;
        top.push_back({{"product_id", json::member(product, "id")},
                       {"title", json::member(product, "title")},
                       {"quantity", quantity},
                       {"revenue", demoDashboardAmount(kelvra::toCents(price) * quantity)}});
        quantity = quantity * 3 / 4;
    }
    return top;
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
    retail.on(
        "GET", QStringLiteral("/api/v1/analytics/dashboard"),
        [](const RecordedRequest &request, const RouteParams &) {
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
            // The two periods before, of the same length, each ending just before the next.
            const qint64 length = from.msecsTo(to);
            const QDateTime previousTo = from.addMSecs(-1);
            const QDateTime previousFrom = previousTo.addMSecs(-length);
            const QDateTime previous2To = previousFrom.addMSecs(-1);
            const QDateTime previous2From = previous2To.addMSecs(-length);
            const DemoDashboardPeriod current = demoDashboardPeriod(from, to);
            const DemoDashboardPeriod previous = demoDashboardPeriod(previousFrom, previousTo);
            const DemoDashboardPeriod previous2 = demoDashboardPeriod(previous2From, previous2To);

            const std::int64_t gross = current.revenueCents();
            const std::int64_t before = previous.revenueCents();
            const int orders = current.orders();
            Json sales = {
                {"orders", orders},
                {"gross_sales", demoDashboardAmount(gross)},
                {"avg_order_value", orders > 0 ? demoDashboardAmount(gross / orders) : 0.0}};
            sales["change_pct"] =
                before > 0 ? Json(double(gross - before) * 100.0 / double(before)) : Json();
            const int paid = orders - 10 - orders / 12;
            Json byPayment = {{"paid", std::max(paid, 0)},
                              {"pending", 7},
                              {"partially_paid", 3},
                              {"refunded", orders / 12}};
            Json byFulfilment =
                Json::array({{{"status", "fulfilled"}, {"count", std::max(orders - 5, 0)}},
                             {{"status", "unfulfilled"}, {"count", 3}},
                             {{"status", "partial"}, {"count", 2}}});
            return FakeResponse::json(
                200,
                Json{{"data",
                      {{"period", {{"from", demoDashboardIso(from)}, {"to", demoDashboardIso(to)}}},
                       {"sales", std::move(sales)},
                       {"orders_by_status", std::move(byPayment)},
                       {"orders_by_fulfillment_status", std::move(byFulfilment)},
                       {"customers",
                        {{"total", 1240}, {"new", 18 + orders / 40}, {"returning", 312}}},
                       {"top_products", demoDashboardTopProducts(orders)},
                       {"recent_orders", demoDashboardRecentOrders(now)},
                       {"pending_payments", demoDashboardPendingPayments(now)},
                       {"pending_fulfillments", demoDashboardPendingFulfillments()},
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
