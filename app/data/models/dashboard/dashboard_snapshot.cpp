#include "data/models/dashboard/dashboard_snapshot.h"

namespace kelvra {
namespace {

QDateTime momentOr(const Json &value, const QDateTime &fallback)
{
    if (!value.is_string())
        return fallback;
    QString text = json::toQString(value);
    if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
        text[10] = QLatin1Char('T');
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (day.isValid())
            parsed = day.startOfDay();
    }
    return parsed.isValid() ? parsed.toLocalTime() : fallback;
}

} // namespace

DashboardSnapshot::DashboardSnapshot(QDateTime periodFrom, QDateTime periodTo,
                                     QList<DashboardTopProduct> top)
    : m_periodFrom(std::move(periodFrom))
    , m_periodTo(std::move(periodTo))
    , m_topProducts(std::move(top))
{}

DashboardSnapshot DashboardSnapshot::fromJson(const Json &body, const QDateTime &now)
{
    const Json &data = json::member(body, "data");
    const Json &root = data.is_object() ? data : body;
    const Json &period = json::member(root, "period");
    QList<DashboardTopProduct> top;
    const Json &entries = json::member(root, "top_products");
    if (entries.is_array()) {
        for (const Json &entry : entries) {
            if (entry.is_object())
                top.append(DashboardTopProduct::fromJson(entry));
        }
    }
    return DashboardSnapshot(momentOr(json::member(period, "from"), now),
                             momentOr(json::member(period, "to"), now), std::move(top));
}

} // namespace kelvra
