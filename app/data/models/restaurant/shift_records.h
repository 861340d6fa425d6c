#pragma once
// A rostered shift as the shifts page, the weekly roster and the shift editor show it. Every
// value is kept as the text the server wrote (staff_room_fields.h): the page shows the
// server's words, so nothing here fails a list. Open-shift postings and template rows prefill
// the same editor and read as this record too.

#include "data/models/record_fields.h"
#include "data/models/restaurant/staff_room_fields.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// clang-format off
#define KELVRA_SHIFT_FIELDS(X)                                                                     \
    X(id, "id", field::staff_room::ScalarText)                                                     \
    X(staffId, "staff_id", field::staff_room::ScalarText)                                          \
    X(staffName, "staff_name", field::staff_room::ScalarText)                                      \
    X(staffNameCamel, "staffName", field::staff_room::ScalarText)                                  \
    X(staffFullName, "staff.full_name", field::staff_room::ScalarText)                             \
    X(staffPlainName, "staff.name", field::staff_room::ScalarText)                                 \
    X(role, "role", field::staff_room::ScalarText)                                                 \
    X(position, "position", field::staff_room::ScalarText)                                         \
    X(sectionName, "section_name", field::staff_room::ScalarText)                                  \
    X(sectionNameCamel, "sectionName", field::staff_room::ScalarText)                              \
    X(status, "status", field::staff_room::ScalarText)                                             \
    X(scheduledDate, "scheduled_date", field::staff_room::ScalarText)                              \
    X(hasScheduledDate, "scheduled_date", field::staff_room::IsPresent)                            \
    X(shiftDate, "shift_date", field::staff_room::ScalarText)                                      \
    X(scheduledStart, "scheduled_start", field::staff_room::ScalarText)                            \
    X(scheduledEnd, "scheduled_end", field::staff_room::ScalarText)                                \
    X(scheduledStartTime, "scheduled_start_time", field::staff_room::ScalarText)                   \
    X(scheduledEndTime, "scheduled_end_time", field::staff_room::ScalarText)                       \
    X(startTime, "start_time", field::staff_room::ScalarText)                                      \
    X(endTime, "end_time", field::staff_room::ScalarText)                                          \
    X(startTimeCamel, "startTime", field::staff_room::ScalarText)                                  \
    X(endTimeCamel, "endTime", field::staff_room::ScalarText)                                      \
    X(scheduledBreakMinutes, "scheduled_break_minutes", field::staff_room::ScalarText)             \
    X(breakMinutesShown, "scheduled_break_minutes", field::staff_room::PositiveNumberText)         \
    X(breakMinutes, "break_minutes", field::staff_room::ScalarText)                                \
    X(notes, "notes", field::staff_room::ScalarText)                                               \
    X(staffCount, "staff_count", field::staff_room::ScalarText)                                    \
    X(dayOfWeek, "day_of_week", field::staff_room::WholeNumber)                                    \
    X(urgent, "is_urgent", field::staff_room::IsTrue)
// clang-format on

class ShiftRecord {
public:
    KELVRA_RECORD_MEMBERS(ShiftRecord, KELVRA_SHIFT_FIELDS)
    KELVRA_RECORD_VALUE(ShiftRecord)

    // Any object; a key of the nested "staff" object is named "staff.<key>". Never throws.
    static ShiftRecord fromJson(const Json &json);

    // The first of the values, in order, that is not empty.
    static QString firstOf(std::initializer_list<QString> texts);

private:
    Fields m_fields;
};

} // namespace kelvra
