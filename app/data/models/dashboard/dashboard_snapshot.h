#pragma once
// The dashboard figures of one period, read from the answer's "data" object: the period the
// server answered for, sales, customers, the counts by payment and fulfilment status, the best
// sellers, the latest and the waiting orders, the day series and the three-period comparison.
// Every part is there after reading; missing ones are their defaults.

#include "data/models/dashboard/dashboard_read.h"
#include "data/models/dashboard/dashboard_records.h"
#include "data/models/dashboard/dashboard_top_product.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

namespace kelvra {

class DashboardSnapshot {
public:
    DashboardSnapshot(QDateTime periodFrom, QDateTime periodTo, QList<DashboardTopProduct> top);

    // "period"."from" / "to" (`now` when missing or no date), and every other part by its
    // key. RecordFormatException when a nested object or list is of another kind.
    static DashboardSnapshot fromJson(const Json &data, const QDateTime &now);

    const QDateTime &periodFrom() const { return m_periodFrom; }
    const QDateTime &periodTo() const { return m_periodTo; }
    const DashboardSales &sales() const { return m_sales; }
    const dashboard_read::CountMap &ordersByStatus() const { return m_ordersByStatus; }
    const dashboard_read::CountMap &ordersByFulfillmentStatus() const
    {
        return m_ordersByFulfillmentStatus;
    }
    const DashboardCustomers &customers() const { return m_customers; }
    const QList<DashboardTopProduct> &topProducts() const { return m_topProducts; }
    const QList<DashboardRecentOrder> &recentOrders() const { return m_recentOrders; }
    const DashboardPendingBucket &pendingPayments() const { return m_pendingPayments; }
    const DashboardPendingBucket &pendingFulfillments() const { return m_pendingFulfillments; }
    const DashboardSalesSeries &salesOverTime() const { return m_salesOverTime; }
    const DashboardSalesComparison &salesComparison() const { return m_salesComparison; }

private:
    QDateTime m_periodFrom;
    QDateTime m_periodTo;
    DashboardSales m_sales;
    dashboard_read::CountMap m_ordersByStatus;
    dashboard_read::CountMap m_ordersByFulfillmentStatus;
    DashboardCustomers m_customers;
    QList<DashboardTopProduct> m_topProducts;
    QList<DashboardRecentOrder> m_recentOrders;
    DashboardPendingBucket m_pendingPayments;
    DashboardPendingBucket m_pendingFulfillments;
    DashboardSalesSeries m_salesOverTime;
    DashboardSalesComparison m_salesComparison;
};

} // namespace kelvra
