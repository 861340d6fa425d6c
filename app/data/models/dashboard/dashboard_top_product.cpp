#include "data/models/dashboard/dashboard_top_product.h"

#include "data/models/dashboard/dashboard_read.h"

namespace kelvra {

DashboardTopProduct::DashboardTopProduct(QString productId, QString title, qint64 quantity,
                                         qint64 revenueCents)
    : m_productId(std::move(productId))
    , m_title(std::move(title))
    , m_quantity(quantity)
    , m_revenueCents(revenueCents)
{}

DashboardTopProduct DashboardTopProduct::fromJson(const Json &json)
{
    return DashboardTopProduct(dashboard_read::text(json::member(json, "product_id")),
                               dashboard_read::text(json::member(json, "title")),
                               dashboard_read::toInt(json::member(json, "quantity")),
                               dashboard_read::toCents(json::member(json, "revenue")));
}

} // namespace kelvra
