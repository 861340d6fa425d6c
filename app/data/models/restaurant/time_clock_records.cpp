#include "data/models/restaurant/time_clock_records.h"

#include <QtCore/QStringList>

namespace kelvra {

using staff_room::firstPresent;
using staff_room::pickText;

std::optional<QString> timeClockStaffName(const Json &map)
{
    if (std::optional<QString> name = pickText(map, {"staff_name", "staffName"}))
        return name;
    const Json &staff = json::member(map, "staff");
    if (!staff.is_object())
        return std::nullopt;
    QStringList parts;
    for (const char *key : {"first_name", "last_name"}) {
        const Json &part = json::member(staff, key);
        if (part.is_string() && !part.get<std::string>().empty())
            parts.append(QString::fromStdString(part.get<std::string>()));
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QLatin1Char(' '));
}

KELVRA_DEFINE_RECORD_COPY(TimeEntryRecord, KELVRA_TIME_ENTRY_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(TimeEntryRecord, KELVRA_TIME_ENTRY_FIELDS)

TimeEntryRecord TimeEntryRecord::fromJson(const Json &json)
{
    namespace kind = field::staff_room;
    const QString where = QStringLiteral("TimeEntryRecord.");
    return TimeEntryRecord({
        .id = kind::StringOnly::read(json::member(json, "id"), where),
        .staffName = timeClockStaffName(json),
        .punchType = kind::LooseText::read(json::member(json, "type"), where),
        .punchedAt = kind::LooseText::read(json::member(json, "punched_at"), where),
        .clockIn = pickText(json, {"clock_in", "clockIn"}),
        .clockOut = pickText(json, {"clock_out", "clockOut"}),
        .hoursWorked =
            kind::LooseText::read(firstPresent(json, {"hours_worked", "hoursWorked"}), where),
        .flagReason = pickText(json, {"flag_reason", "flagReason"}),
    });
}

KELVRA_DEFINE_RECORD_COPY(TeamMemberStatus, KELVRA_TEAM_MEMBER_STATUS_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(TeamMemberStatus, KELVRA_TEAM_MEMBER_STATUS_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(TeamMemberStatus, KELVRA_TEAM_MEMBER_STATUS_FIELDS)

KELVRA_DEFINE_RECORD_COPY(TimeClockAttendance, KELVRA_TIME_CLOCK_ATTENDANCE_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(TimeClockAttendance, KELVRA_TIME_CLOCK_ATTENDANCE_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(TimeClockAttendance, KELVRA_TIME_CLOCK_ATTENDANCE_FIELDS)

KELVRA_DEFINE_RECORD_COPY(TimeClockPunch, KELVRA_TIME_CLOCK_PUNCH_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(TimeClockPunch, KELVRA_TIME_CLOCK_PUNCH_FIELDS)

TimeClockPunch TimeClockPunch::fromJson(const Json &json)
{
    const Json &attendance = json::member(json, "attendance");
    return TimeClockPunch({
        .action = pickText(json, {"action", "type"}),
        .staffName = timeClockStaffName(json),
        .attendance = attendance.is_object()
                          ? std::optional(TimeClockAttendance::fromJson(attendance))
                          : std::nullopt,
    });
}

} // namespace kelvra
