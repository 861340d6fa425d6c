#include "data/models/dashboard/dashboard_range.h"

#include "foundation/utils/text_utils.h"

#include <tuple>

namespace kelvra {

DashboardRange::DashboardRange(QDateTime start, QDateTime end)
    : m_start(std::move(start))
    , m_end(std::move(end))
{}

bool DashboardRange::operator==(const DashboardRange &other) const
{
    // Same moments to the millisecond, and both local or both UTC, as the key's hash needs.
    return m_start == other.m_start && m_end == other.m_end &&
           m_start.timeSpec() == other.m_start.timeSpec() &&
           m_end.timeSpec() == other.m_end.timeSpec();
}

bool DashboardRange::operator<(const DashboardRange &other) const
{
    const auto key = [](const DashboardRange &r) {
        return std::make_tuple(r.m_start.toMSecsSinceEpoch(), int(r.m_start.timeSpec()),
                               r.m_end.toMSecsSinceEpoch(), int(r.m_end.timeSpec()));
    };
    return key(*this) < key(other);
}

QString DashboardRange::requestText(const QDateTime &moment)
{
    return toLocalIso8601(moment);
}

QString DashboardRange::toString() const
{
    return requestText(m_start) + QLatin1Char('/') + requestText(m_end);
}

} // namespace kelvra
