#include "features/restaurant/staff/state/time_clock_text.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace kelvra {

QString timeClockActionLabel(const std::optional<QString> &action)
{
    if (action == u"clock_in"_s)
        return u"Clocked in"_s;
    if (action == u"clock_out"_s)
        return u"Clocked out"_s;
    if (action == u"break_start"_s)
        return u"Break started"_s;
    if (action == u"break_end"_s)
        return u"Break ended"_s;
    return u"Recorded"_s;
}

QString timeClockStatusLabel(const std::optional<QString> &status)
{
    if (status == u"working"_s)
        return u"Working"_s;
    if (status == u"on_break"_s)
        return u"On break"_s;
    return u"Off duty"_s;
}

QString timeClockSummariseAction(const TimeClockPunch &answer)
{
    QString out = timeClockActionLabel(answer.action());
    if (const std::optional<QString> &name = answer.staffName())
        out += u" — "_s + *name;
    return out;
}

QString timeClockFormatTime(const std::optional<QString> &dateTime)
{
    if (!dateTime)
        return u"—"_s;
    QDateTime read = QDateTime::fromString(*dateTime, Qt::ISODateWithMs);
    if (!read.isValid())
        read = QDateTime::fromString(*dateTime, Qt::ISODate);
    if (!read.isValid())
        return *dateTime;
    return read.toLocalTime().toString(u"M/d HH:mm"_s);
}

QString timeClockEntrySubtitle(const TimeEntryRecord &entry)
{
    QStringList parts;
    if (entry.punchedAt()) {
        parts << timeClockActionLabel(entry.punchType());
        parts << timeClockFormatTime(entry.punchedAt());
    } else {
        parts << timeClockFormatTime(entry.clockIn()) + u" → "_s +
                     timeClockFormatTime(entry.clockOut());
    }
    if (entry.hoursWorked())
        parts << *entry.hoursWorked() + u"h"_s;
    if (entry.flagReason())
        parts << *entry.flagReason();
    return parts.join(u" · "_s);
}

} // namespace kelvra
