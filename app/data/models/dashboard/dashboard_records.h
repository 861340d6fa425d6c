#pragma once
// The parts of the dashboard answer below the snapshot: the period's sales and customers, the
// three-period comparison, the day series, the orders waiting for payment or fulfilment and
// the latest orders. Amounts are whole cents; each reader takes the value of its own key.

#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

class DashboardSales {
public:
    DashboardSales() = default;
    // "orders", "gross_sales", "avg_order_value"; "change_pct" absent when missing or null.
    static DashboardSales fromJson(const Json &json);

    std::int64_t orders() const { return m_orders; }
    std::int64_t grossSalesCents() const { return m_grossSalesCents; }
    std::int64_t avgOrderValueCents() const { return m_avgOrderValueCents; }
    // The server's change of gross sales against the previous period, in percent.
    const std::optional<double> &changePct() const { return m_changePct; }

private:
    std::int64_t m_orders = 0;
    std::int64_t m_grossSalesCents = 0;
    std::int64_t m_avgOrderValueCents = 0;
    std::optional<double> m_changePct;
};

class DashboardCustomers {
public:
    DashboardCustomers() = default;
    // "total", "new", "returning".
    static DashboardCustomers fromJson(const Json &json);

    std::int64_t total() const { return m_total; }
    std::int64_t newCustomers() const { return m_newCustomers; }
    std::int64_t returning() const { return m_returning; }

private:
    std::int64_t m_total = 0;
    std::int64_t m_newCustomers = 0;
    std::int64_t m_returning = 0;
};

class DashboardSalesPeriod {
public:
    DashboardSalesPeriod() = default;
    static DashboardSalesPeriod fromJson(const Json &json);

    const std::optional<QDateTime> &from() const { return m_from; }
    const std::optional<QDateTime> &to() const { return m_to; }
    std::int64_t orders() const { return m_orders; }
    std::int64_t grossSalesCents() const { return m_grossSalesCents; }
    std::int64_t subtotalCents() const { return m_subtotalCents; }
    std::int64_t totalTaxCents() const { return m_totalTaxCents; }
    std::int64_t totalDiscountsCents() const { return m_totalDiscountsCents; }
    std::int64_t avgOrderValueCents() const { return m_avgOrderValueCents; }

private:
    std::optional<QDateTime> m_from;
    std::optional<QDateTime> m_to;
    std::int64_t m_orders = 0;
    std::int64_t m_grossSalesCents = 0;
    std::int64_t m_subtotalCents = 0;
    std::int64_t m_totalTaxCents = 0;
    std::int64_t m_totalDiscountsCents = 0;
    std::int64_t m_avgOrderValueCents = 0;
};

// The period asked for and the two before it of equal length; each present only when its key
// holds an object.
class DashboardSalesComparison {
public:
    DashboardSalesComparison() = default;
    // "current", "previous", "previous_2".
    static DashboardSalesComparison fromJson(const Json &json);

    const std::optional<DashboardSalesPeriod> &current() const { return m_current; }
    const std::optional<DashboardSalesPeriod> &previous() const { return m_previous; }
    const std::optional<DashboardSalesPeriod> &previous2() const { return m_previous2; }
    bool hasAnyPeriod() const { return m_current || m_previous || m_previous2; }

private:
    std::optional<DashboardSalesPeriod> m_current;
    std::optional<DashboardSalesPeriod> m_previous;
    std::optional<DashboardSalesPeriod> m_previous2;
};

class DashboardSalesPoint {
public:
    DashboardSalesPoint(QDateTime date, std::int64_t revenueCents, std::int64_t orders);
    // "date" (`now` when missing or no date), "revenue", "orders".
    static DashboardSalesPoint fromJson(const Json &json, const QDateTime &now);

    const QDateTime &date() const { return m_date; }
    std::int64_t revenueCents() const { return m_revenueCents; }
    std::int64_t orders() const { return m_orders; }

private:
    QDateTime m_date;
    std::int64_t m_revenueCents = 0;
    std::int64_t m_orders = 0;
};

class DashboardSalesSeries {
public:
    DashboardSalesSeries() = default;
    DashboardSalesSeries(QList<DashboardSalesPoint> current, QList<DashboardSalesPoint> previous,
                         QList<DashboardSalesPoint> previous2);
    // A list fills `current` alone; an object gives "current", "previous" and "previous_2";
    // anything else is the empty series.
    static DashboardSalesSeries fromJson(const Json &json, const QDateTime &now);
    // A list's objects in its order; an object keyed by day gives one point per member whose
    // value is an object (its "date", else the key), sorted by date.
    static QList<DashboardSalesPoint> parseList(const Json &json, const QDateTime &now);

    const QList<DashboardSalesPoint> &current() const { return m_current; }
    const QList<DashboardSalesPoint> &previous() const { return m_previous; }
    const QList<DashboardSalesPoint> &previous2() const { return m_previous2; }
    bool isEmpty() const
    {
        return m_current.isEmpty() && m_previous.isEmpty() && m_previous2.isEmpty();
    }
    bool isNotEmpty() const { return !isEmpty(); }

private:
    QList<DashboardSalesPoint> m_current;
    QList<DashboardSalesPoint> m_previous;
    QList<DashboardSalesPoint> m_previous2;
};

class DashboardPendingOrder {
public:
    DashboardPendingOrder() = default;
    static DashboardPendingOrder fromJson(const Json &json);

    const QString &id() const { return m_id; }
    const QString &orderNumber() const { return m_orderNumber; }
    const QString &financialStatus() const { return m_financialStatus; }
    const QString &fulfillmentStatus() const { return m_fulfillmentStatus; }
    std::int64_t totalPriceCents() const { return m_totalPriceCents; }
    const std::optional<QDateTime> &createdAt() const { return m_createdAt; }
    const std::optional<QString> &email() const { return m_email; }
    const std::optional<QString> &customerName() const { return m_customerName; }
    const std::optional<QString> &customerEmail() const { return m_customerEmail; }
    // The customer's name, else their e-mail, else the order's; empty texts skipped.
    std::optional<QString> displayCustomer() const;

private:
    QString m_id;
    QString m_orderNumber;
    QString m_financialStatus;
    QString m_fulfillmentStatus;
    std::int64_t m_totalPriceCents = 0;
    std::optional<QDateTime> m_createdAt;
    std::optional<QString> m_email;
    std::optional<QString> m_customerName;
    std::optional<QString> m_customerEmail;
};

// The server's count of waiting orders and the few it lists.
class DashboardPendingBucket {
public:
    DashboardPendingBucket() = default;
    static DashboardPendingBucket fromJson(const Json &json);

    std::int64_t count() const { return m_count; }
    const QList<DashboardPendingOrder> &orders() const { return m_orders; }

private:
    std::int64_t m_count = 0;
    QList<DashboardPendingOrder> m_orders;
};

class DashboardRecentOrder {
public:
    DashboardRecentOrder() = default;
    static DashboardRecentOrder fromJson(const Json &json);

    const QString &id() const { return m_id; }
    const QString &orderNumber() const { return m_orderNumber; }
    std::int64_t totalPriceCents() const { return m_totalPriceCents; }
    const std::optional<QDateTime> &createdAt() const { return m_createdAt; }
    const std::optional<QString> &customerName() const { return m_customerName; }

private:
    QString m_id;
    QString m_orderNumber;
    std::int64_t m_totalPriceCents = 0;
    std::optional<QDateTime> m_createdAt;
    std::optional<QString> m_customerName;
};

} // namespace kelvra
