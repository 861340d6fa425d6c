#include "data/models/dashboard/dashboard_range.h"

#include <QtCore/QTimeZone>

#include <tuple>

namespace kelvra {

DashboardRange::DashboardRange(QDateTime start, QDateTime end)
    : m_start(std::move(start))
    , m_end(std::move(end))
{}

bool DashboardRange::operator==(const DashboardRange &other) const
{
    return m_start == other.m_start && m_end == other.m_end;
}

bool DashboardRange::operator<(const DashboardRange &other) const
{
    const auto key = [](const DashboardRange &r) {
        return std::make_tuple(r.m_start.toMSecsSinceEpoch(), r.m_end.toMSecsSinceEpoch());
    };
    return key(*this) < key(other);
}

QString DashboardRange::requestText(const QDateTime &moment)
{
    const QDateTime local = moment.toLocalTime();
    const int offset = local.offsetFromUtc();
    // Built by hand: Qt writes a zero offset as "Z" and a local time without any offset.
    const QString sign = offset < 0 ? QStringLiteral("-") : QStringLiteral("+");
    const int minutes = qAbs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + sign +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString DashboardRange::toString() const
{
    return requestText(m_start) + QLatin1Char('/') + requestText(m_end);
}

} // namespace kelvra
