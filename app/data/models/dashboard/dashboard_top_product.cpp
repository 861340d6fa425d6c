#include "data/models/dashboard/dashboard_top_product.h"

namespace kelvra {

DashboardTopProduct::DashboardTopProduct(QString productId, QString title, qint64 quantity,
                                         double revenue)
    : m_productId(std::move(productId))
    , m_title(std::move(title))
    , m_quantity(quantity)
    , m_revenue(revenue)
{}

DashboardTopProduct DashboardTopProduct::fromJson(const Json &json)
{
    return DashboardTopProduct(IdConverter::fromJson(json::member(json, "product_id")),
                               json::toQString(json::member(json, "title")),
                               IntConverter::fromJson(json::member(json, "quantity")),
                               DoubleConverter::fromJson(json::member(json, "revenue")));
}

} // namespace kelvra
