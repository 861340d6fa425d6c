#pragma once
// How the time clock and the attendance review word the server's maps: names, punches,
// statuses and times. Pure functions of their input.

#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <initializer_list>
#include <optional>

namespace kelvra {

// The text of the first value under `keys`, in order, that is not null and whose text form is
// not empty (blanks count, numbers by their digits); none when there is none.
std::optional<QString> timeClockPickText(const Json &map, std::initializer_list<const char *> keys);
// "staff_name", else "staffName", else the non-empty "first_name" and "last_name" texts of a
// "staff" object joined by one blank.
std::optional<QString> timeClockStaffName(const Json &map);
// "Clocked in", "Clocked out", "Break started", "Break ended"; anything else "Recorded".
QString timeClockActionLabel(const std::optional<QString> &action);
// "Working", "On break"; anything else "Off duty".
QString timeClockStatusLabel(const std::optional<QString> &status);
// The action's label, then " — " and the member's name when the answer names one.
QString timeClockSummariseAction(const Json &answer);
// An ISO 8601 date-time in local time as "M/d HH:mm"; none gives "—", and a text that is no
// date-time is shown unchanged.
QString timeClockFormatTime(const std::optional<QString> &dateTime);

} // namespace kelvra
