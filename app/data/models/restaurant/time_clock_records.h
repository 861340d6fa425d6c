#pragma once
// The time clock's answers as the attendance review and the PIN pad show them: a time entry
// (a punch, or a shift's clock-in and clock-out), a page of entries, a team member's status
// now, and the answer of a verification or punch. Read leniently (staff_room_fields.h): the
// names and times are shown as given.

#include "data/models/record_fields.h"
#include "data/models/restaurant/staff_room_fields.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

// "staff_name", else "staffName", else the non-empty "first_name" and "last_name" texts of a
// "staff" object joined by one blank.
std::optional<QString> timeClockStaffName(const Json &map);

// clang-format off
#define KELVRA_TIME_ENTRY_FIELDS(X)                                                                \
    X(id, "id", field::staff_room::StringOnly)                                                     \
    X(staffName, "staff_name", field::staff_room::LooseText)                                       \
    X(punchType, "type", field::staff_room::LooseText)                                             \
    X(punchedAt, "punched_at", field::staff_room::LooseText)                                       \
    X(clockIn, "clock_in", field::staff_room::LooseText)                                           \
    X(clockOut, "clock_out", field::staff_room::LooseText)                                         \
    X(hoursWorked, "hours_worked", field::staff_room::LooseText)                                   \
    X(flagReason, "flag_reason", field::staff_room::LooseText)
// clang-format on

// One entry of the review. Only a text id can be cleared of its flag.
class TimeEntryRecord {
public:
    KELVRA_RECORD_MEMBERS(TimeEntryRecord, KELVRA_TIME_ENTRY_FIELDS)
    KELVRA_RECORD_VALUE(TimeEntryRecord)

    // The name as timeClockStaffName reads it; the clock times and the flag reason from
    // their snake or camel key (the first with a text); the hours from "hours_worked", else
    // "hoursWorked". Never throws.
    static TimeEntryRecord fromJson(const Json &json);

private:
    Fields m_fields;
};

struct TimeEntryPage {
    QList<TimeEntryRecord> entries;
    int page = 1;
    int lastPage = 1;

    bool operator==(const TimeEntryPage &) const = default;
};

// clang-format off
#define KELVRA_TEAM_MEMBER_STATUS_FIELDS(X)                                                        \
    X(id, "id", field::staff_room::LooseText)                                                      \
    X(name, "name", field::staff_room::LooseText)                                                  \
    X(status, "status", field::staff_room::LooseText)
// clang-format on

class TeamMemberStatus {
public:
    KELVRA_RECORD_MEMBERS(TeamMemberStatus, KELVRA_TEAM_MEMBER_STATUS_FIELDS)
    KELVRA_RECORD_VALUE(TeamMemberStatus)

    static TeamMemberStatus fromJson(const Json &json);

private:
    Fields m_fields;
};

// clang-format off
#define KELVRA_TIME_CLOCK_ATTENDANCE_FIELDS(X)                                                     \
    X(status, "status", field::staff_room::LooseText)                                              \
    X(allowedActions, "allowed_actions", field::staff_room::Strings)
// clang-format on

// Where a verified member stands and the punches the pad offers.
class TimeClockAttendance {
public:
    KELVRA_RECORD_MEMBERS(TimeClockAttendance, KELVRA_TIME_CLOCK_ATTENDANCE_FIELDS)
    KELVRA_RECORD_VALUE(TimeClockAttendance)

    static TimeClockAttendance fromJson(const Json &json);
    bool offers(const QString &action) const { return allowedActions().contains(action); }

private:
    Fields m_fields;
};

// clang-format off
#define KELVRA_TIME_CLOCK_PUNCH_FIELDS(X)                                                          \
    X(action, "action", field::staff_room::LooseText)                                              \
    X(staffName, "staff_name", field::staff_room::LooseText)                                       \
    X(attendance, "attendance", field::OptionalRecord<TimeClockAttendance>)
// clang-format on

// The answer of a verification or a punch: the punch made (from "action", else "type"), whose
// it was, and, for a verification, the member's attendance (an object, else none).
class TimeClockPunch {
public:
    KELVRA_RECORD_MEMBERS(TimeClockPunch, KELVRA_TIME_CLOCK_PUNCH_FIELDS)
    KELVRA_RECORD_VALUE(TimeClockPunch)

    // Never throws; a verification's checks are the repository's.
    static TimeClockPunch fromJson(const Json &json);

private:
    Fields m_fields;
};

} // namespace kelvra
