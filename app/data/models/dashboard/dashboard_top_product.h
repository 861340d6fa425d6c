#pragma once
// One product of the dashboard's best sellers in a period; its revenue is read into cents once.

#include "foundation/utils/json.h"

#include <QtCore/QString>

namespace kelvra {

class DashboardTopProduct {
public:
    DashboardTopProduct(QString productId, QString title, qint64 quantity, qint64 revenueCents);

    // "product_id" and "title" (empty when missing), "quantity", "revenue".
    static DashboardTopProduct fromJson(const Json &json);

    const QString &productId() const { return m_productId; }
    const QString &title() const { return m_title; }
    qint64 quantity() const { return m_quantity; }
    qint64 revenueCents() const { return m_revenueCents; }

private:
    QString m_productId;
    QString m_title;
    qint64 m_quantity;
    qint64 m_revenueCents;
};

} // namespace kelvra
