#pragma once
// A period of the back-office dashboard: two local date-times. Two ranges are equal when both
// ends are; a range is the key of its dashboard entry.

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace kelvra {

class DashboardRange {
public:
    DashboardRange(QDateTime start, QDateTime end);

    const QDateTime &start() const { return m_start; }
    const QDateTime &end() const { return m_end; }

    bool operator==(const DashboardRange &other) const;
    bool operator<(const DashboardRange &other) const;

    // "2026-12-15T09:00:00.000+05:00": the local time with its offset, as the request sends it.
    static QString requestText(const QDateTime &moment);
    QString toString() const;

private:
    QDateTime m_start;
    QDateTime m_end;
};

} // namespace kelvra
