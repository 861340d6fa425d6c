#pragma once
// How the time clock and the attendance review word the server's maps: names, punches,
// statuses and times. Pure functions of their input.

#include "data/models/restaurant/time_clock_records.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

// "Clocked in", "Clocked out", "Break started", "Break ended"; anything else "Recorded".
QString timeClockActionLabel(const std::optional<QString> &action);
// "Working", "On break"; anything else "Off duty".
QString timeClockStatusLabel(const std::optional<QString> &status);
// The action's label, then " — " and the member's name when the answer names one.
QString timeClockSummariseAction(const TimeClockPunch &answer);
// An ISO 8601 date-time in local time as "M/d HH:mm"; none gives "—", and a text that is no
// date-time is shown unchanged.
QString timeClockFormatTime(const std::optional<QString> &dateTime);
// An entry card's subtitle: the punch and its time, else the shift's clock-in and -out; then
// the hours and the flag reason, joined by " · ".
QString timeClockEntrySubtitle(const TimeEntryRecord &entry);

} // namespace kelvra
