#include "data/models/dashboard/dashboard_records.h"

#include "data/models/dashboard/dashboard_read.h"

#include <algorithm>

namespace kelvra {

using namespace dashboard_read;

DashboardSales DashboardSales::fromJson(const Json &json)
{
    DashboardSales sales;
    sales.m_orders = toInt(json::member(json, "orders"));
    sales.m_grossSalesCents = toCents(json::member(json, "gross_sales"));
    sales.m_avgOrderValueCents = toCents(json::member(json, "avg_order_value"));
    const Json &change = json::member(json, "change_pct");
    if (!change.is_null())
        sales.m_changePct = toDouble(change);
    return sales;
}

DashboardCustomers DashboardCustomers::fromJson(const Json &json)
{
    DashboardCustomers customers;
    customers.m_total = toInt(json::member(json, "total"));
    customers.m_newCustomers = toInt(json::member(json, "new"));
    customers.m_returning = toInt(json::member(json, "returning"));
    return customers;
}

DashboardSalesPeriod DashboardSalesPeriod::fromJson(const Json &json)
{
    DashboardSalesPeriod period;
    period.m_from = parseDate(json::member(json, "from"));
    period.m_to = parseDate(json::member(json, "to"));
    period.m_orders = toInt(json::member(json, "orders"));
    period.m_grossSalesCents = toCents(json::member(json, "gross_sales"));
    period.m_subtotalCents = toCents(json::member(json, "subtotal"));
    period.m_totalTaxCents = toCents(json::member(json, "total_tax"));
    period.m_totalDiscountsCents = toCents(json::member(json, "total_discounts"));
    period.m_avgOrderValueCents = toCents(json::member(json, "avg_order_value"));
    return period;
}

DashboardSalesComparison DashboardSalesComparison::fromJson(const Json &json)
{
    DashboardSalesComparison comparison;
    const auto period = [&json](const char *key) -> std::optional<DashboardSalesPeriod> {
        const Json &value = objectMember(json, key);
        if (value.is_null())
            return std::nullopt;
        return DashboardSalesPeriod::fromJson(value);
    };
    comparison.m_current = period("current");
    comparison.m_previous = period("previous");
    comparison.m_previous2 = period("previous_2");
    return comparison;
}

DashboardSalesPoint::DashboardSalesPoint(QDateTime date, std::int64_t revenueCents,
                                         std::int64_t orders)
    : m_date(std::move(date))
    , m_revenueCents(revenueCents)
    , m_orders(orders)
{}

DashboardSalesPoint DashboardSalesPoint::fromJson(const Json &json, const QDateTime &now)
{
    return DashboardSalesPoint(parseDate(json::member(json, "date")).value_or(now),
                               toCents(json::member(json, "revenue")),
                               toInt(json::member(json, "orders")));
}

DashboardSalesSeries::DashboardSalesSeries(QList<DashboardSalesPoint> current,
                                           QList<DashboardSalesPoint> previous,
                                           QList<DashboardSalesPoint> previous2)
    : m_current(std::move(current))
    , m_previous(std::move(previous))
    , m_previous2(std::move(previous2))
{}

DashboardSalesSeries DashboardSalesSeries::fromJson(const Json &json, const QDateTime &now)
{
    if (json.is_array())
        return DashboardSalesSeries(parseList(json, now), {}, {});
    if (!json.is_object())
        return {};
    return DashboardSalesSeries(parseList(json::member(json, "current"), now),
                                parseList(json::member(json, "previous"), now),
                                parseList(json::member(json, "previous_2"), now));
}

QList<DashboardSalesPoint> DashboardSalesSeries::parseList(const Json &json, const QDateTime &now)
{
    QList<DashboardSalesPoint> points;
    if (json.is_array()) {
        for (const Json &element : json) {
            if (element.is_object())
                points.append(DashboardSalesPoint::fromJson(element, now));
        }
        return points;
    }
    if (!json.is_object())
        return points;
    for (const auto &[key, value] : json.items()) {
        if (!value.is_object())
            continue;
        const Json &date = json::member(value, "date");
        const std::optional<QDateTime> day = parseDate(date.is_null() ? Json(key) : date);
        points.append(DashboardSalesPoint(day.value_or(now),
                                          toCents(json::member(value, "revenue")),
                                          toInt(json::member(value, "orders"))));
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const DashboardSalesPoint &a, const DashboardSalesPoint &b) {
                         return a.date() < b.date();
                     });
    return points;
}

DashboardPendingOrder DashboardPendingOrder::fromJson(const Json &json)
{
    DashboardPendingOrder order;
    order.m_id = text(json::member(json, "id"));
    order.m_orderNumber = text(json::member(json, "order_number"));
    order.m_financialStatus = text(json::member(json, "financial_status"));
    order.m_fulfillmentStatus = text(json::member(json, "fulfillment_status"));
    order.m_totalPriceCents = toCents(json::member(json, "total_price"));
    order.m_createdAt = parseDate(json::member(json, "created_at"));
    order.m_email = textMember(json, "email");
    const Json &customer = objectMember(json, "customer");
    if (!customer.is_null()) {
        order.m_customerName = textMember(customer, "name");
        order.m_customerEmail = textMember(customer, "email");
    }
    return order;
}

std::optional<QString> DashboardPendingOrder::displayCustomer() const
{
    for (const std::optional<QString> *candidate : {&m_customerName, &m_customerEmail, &m_email}) {
        if (*candidate && !(*candidate)->isEmpty())
            return **candidate;
    }
    return std::nullopt;
}

DashboardPendingBucket DashboardPendingBucket::fromJson(const Json &json)
{
    DashboardPendingBucket bucket;
    bucket.m_count = toInt(json::member(json, "count"));
    const Json &orders = listMember(json, "orders");
    if (orders.is_array()) {
        for (const Json &element : orders) {
            if (element.is_object())
                bucket.m_orders.append(DashboardPendingOrder::fromJson(element));
        }
    }
    return bucket;
}

DashboardRecentOrder DashboardRecentOrder::fromJson(const Json &json)
{
    DashboardRecentOrder order;
    order.m_id = text(json::member(json, "id"));
    order.m_orderNumber = text(json::member(json, "order_number"));
    order.m_totalPriceCents = toCents(json::member(json, "total_price"));
    order.m_createdAt = parseDate(json::member(json, "created_at"));
    const Json &customer = objectMember(json, "customer");
    if (!customer.is_null())
        order.m_customerName = textMember(customer, "name");
    return order;
}

} // namespace kelvra
