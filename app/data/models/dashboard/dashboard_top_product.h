#pragma once
// One product of the dashboard's best sellers in a period.

#include "foundation/utils/json.h"

#include <QtCore/QString>

namespace kelvra {

class DashboardTopProduct {
public:
    DashboardTopProduct(QString productId, QString title, qint64 quantity, double revenue);

    // "product_id" and "title" (empty when missing), "quantity", "revenue".
    static DashboardTopProduct fromJson(const Json &json);

    const QString &productId() const { return m_productId; }
    const QString &title() const { return m_title; }
    qint64 quantity() const { return m_quantity; }
    double revenue() const { return m_revenue; }

private:
    QString m_productId;
    QString m_title;
    qint64 m_quantity;
    double m_revenue;
};

} // namespace kelvra
