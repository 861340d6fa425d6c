#pragma once
// The dashboard figures of one period, as far as the back office reads them: the period the
// server answered for and its best-selling products.

#include "data/models/dashboard/dashboard_top_product.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

namespace kelvra {

class DashboardSnapshot {
public:
    DashboardSnapshot(QDateTime periodFrom, QDateTime periodTo, QList<DashboardTopProduct> top);

    // The answer's "data" object when there is one, else the body. "period"."from" / "to"
    // read as date-times, `now` when missing or unreadable; "top_products" entries that are
    // not objects are skipped.
    static DashboardSnapshot fromJson(const Json &body, const QDateTime &now);

    const QDateTime &periodFrom() const { return m_periodFrom; }
    const QDateTime &periodTo() const { return m_periodTo; }
    const QList<DashboardTopProduct> &topProducts() const { return m_topProducts; }

    bool operator==(const DashboardSnapshot &) const = default;

private:
    QDateTime m_periodFrom;
    QDateTime m_periodTo;
    QList<DashboardTopProduct> m_topProducts;
};

} // namespace kelvra
