#include "data/models/dashboard/dashboard_snapshot.h"

namespace kelvra {

using namespace dashboard_read;

namespace {

template<typename Record> QList<Record> dashboardObjects(const Json &data, const char *key)
{
    QList<Record> records;
    const Json &list = listMember(data, key);
    if (list.is_array()) {
        for (const Json &element : list) {
            if (element.is_object())
                records.append(Record::fromJson(element));
        }
    }
    return records;
}

} // namespace

DashboardSnapshot::DashboardSnapshot(QDateTime periodFrom, QDateTime periodTo,
                                     QList<DashboardTopProduct> top)
    : m_periodFrom(std::move(periodFrom))
    , m_periodTo(std::move(periodTo))
    , m_topProducts(std::move(top))
{}

DashboardSnapshot DashboardSnapshot::fromJson(const Json &data, const QDateTime &now)
{
    const Json &period = objectMember(data, "period");
    DashboardSnapshot snapshot(parseDate(json::member(period, "from")).value_or(now),
                               parseDate(json::member(period, "to")).value_or(now),
                               dashboardObjects<DashboardTopProduct>(data, "top_products"));
    snapshot.m_sales = DashboardSales::fromJson(objectMember(data, "sales"));
    snapshot.m_ordersByStatus = parseCountMap(json::member(data, "orders_by_status"));
    snapshot.m_ordersByFulfillmentStatus =
        parseCountMap(json::member(data, "orders_by_fulfillment_status"));
    snapshot.m_customers = DashboardCustomers::fromJson(objectMember(data, "customers"));
    snapshot.m_recentOrders = dashboardObjects<DashboardRecentOrder>(data, "recent_orders");
    snapshot.m_pendingPayments =
        DashboardPendingBucket::fromJson(objectMember(data, "pending_payments"));
    snapshot.m_pendingFulfillments =
        DashboardPendingBucket::fromJson(objectMember(data, "pending_fulfillments"));
    snapshot.m_salesOverTime =
        DashboardSalesSeries::fromJson(json::member(data, "sales_over_time"), now);
    snapshot.m_salesComparison =
        DashboardSalesComparison::fromJson(objectMember(data, "sales_comparison"));
    return snapshot;
}

} // namespace kelvra
