#pragma once
// The scheduling page's answers: open-shift postings with their claims, time-off requests,
// shift swaps, schedule templates and labour-compliance violations. Read leniently
// (staff_room_fields.h): the page shows the server's words and a value of an unexpected kind
// shows as nothing.

#include "data/models/record_fields.h"
#include "data/models/restaurant/shift_records.h"
#include "data/models/restaurant/staff_room_fields.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// clang-format off
#define KELVRA_SHIFT_CLAIM_FIELDS(X)                                                               \
    X(id, "id", field::staff_room::LooseTextOrEmpty)                                               \
    X(status, "status", field::staff_room::StringOnly)                                             \
    X(staffFirstName, "staff.first_name", field::staff_room::LooseTextOrEmpty)                     \
    X(staffLastName, "staff.last_name", field::staff_room::LooseTextOrEmpty)                       \
    X(notes, "notes", field::staff_room::StringOnly)
// clang-format on

// A staff member's claim on an open shift.
class ShiftClaim {
public:
    KELVRA_RECORD_MEMBERS(ShiftClaim, KELVRA_SHIFT_CLAIM_FIELDS)
    KELVRA_RECORD_VALUE(ShiftClaim)

    static ShiftClaim fromJson(const Json &json);
    bool isPending() const { return status() == QStringLiteral("pending"); }

private:
    Fields m_fields;
};

// clang-format off
#define KELVRA_OPEN_SHIFT_POSTING_FIELDS(X)                                                        \
    X(id, "id", field::staff_room::LooseTextOrEmpty)                                               \
    X(role, "role", field::staff_room::LooseText)                                                  \
    X(position, "position", field::staff_room::LooseText)                                          \
    X(shiftDate, "shift_date", field::staff_room::LooseText)                                       \
    X(date, "date", field::staff_room::LooseText)                                                  \
    X(startTime, "start_time", field::staff_room::LooseTextOrEmpty)                                \
    X(endTime, "end_time", field::staff_room::LooseTextOrEmpty)                                    \
    X(status, "status", field::staff_room::LooseText)                                              \
    X(urgent, "is_urgent", field::staff_room::IsTrue)                                              \
    X(hasConflict, "has_conflict", field::staff_room::IsTrue)                                      \
    X(claims, "claims", field::staff_room::Records<ShiftClaim>)                                    \
    X(shift, "", field::staff_room::Whole<ShiftRecord>)
// clang-format on

// A shift posted for cover. `shift` is the same object as the shift editor reads it.
class OpenShiftPosting {
public:
    KELVRA_RECORD_MEMBERS(OpenShiftPosting, KELVRA_OPEN_SHIFT_POSTING_FIELDS)
    KELVRA_RECORD_VALUE(OpenShiftPosting)

    static OpenShiftPosting fromJson(const Json &json);
    // Only the text "open" may be edited or cancelled.
    bool isOpen() const { return status() == QStringLiteral("open"); }

private:
    Fields m_fields;
};

// clang-format off
#define KELVRA_TIME_OFF_REQUEST_FIELDS(X)                                                          \
    X(id, "id", field::staff_room::LooseTextOrEmpty)                                               \
    X(staffName, "staff_name", field::staff_room::LooseTextOrEmpty)                                \
    X(reason, "reason", field::staff_room::LooseText)                                              \
    X(type, "type", field::staff_room::LooseText)                                                  \
    X(status, "status", field::staff_room::LooseText)                                              \
    X(startDate, "start_date", field::staff_room::LooseTextOrEmpty)                                \
    X(endDate, "end_date", field::staff_room::LooseTextOrEmpty)
// clang-format on

class TimeOffRequest {
public:
    KELVRA_RECORD_MEMBERS(TimeOffRequest, KELVRA_TIME_OFF_REQUEST_FIELDS)
    KELVRA_RECORD_VALUE(TimeOffRequest)

    static TimeOffRequest fromJson(const Json &json);

private:
    Fields m_fields;
};

// clang-format off
#define KELVRA_SHIFT_SWAP_FIELDS(X)                                                                \
    X(id, "id", field::staff_room::LooseTextOrEmpty)                                               \
    X(status, "status", field::staff_room::LooseText)
// clang-format on

// A swap of shifts between two members; kept, not shown yet.
class ShiftSwap {
public:
    KELVRA_RECORD_MEMBERS(ShiftSwap, KELVRA_SHIFT_SWAP_FIELDS)
    KELVRA_RECORD_VALUE(ShiftSwap)

    static ShiftSwap fromJson(const Json &json);

private:
    Fields m_fields;
};

// The rows of a template as the template editor edits them and sends them back: each object
// of "template_shifts" copied whole, its "start_time" and "end_time" cut to "HH:MM".
struct TemplateRowsKind : field::Plain<QList<Json>> {
    static QList<Json> read(const Json &value, const QString &where);
};

// clang-format off
#define KELVRA_SCHEDULE_TEMPLATE_FIELDS(X)                                                         \
    X(id, "id", field::staff_room::LooseText)                                                      \
    X(name, "name", field::staff_room::LooseTextOrEmpty)                                           \
    X(named, "name", field::staff_room::IsPresent)                                                 \
    X(description, "description", field::staff_room::LooseTextOrEmpty)                            \
    X(type, "type", field::staff_room::LooseTextOrEmpty)                                           \
    X(daily, "type", field::staff_room::IsDaily)                                                   \
    X(active, "is_active", field::staff_room::NotFalse)                                            \
    X(totalShifts, "total_shifts", field::staff_room::IsPresent)                                   \
    X(totalShiftCount, "total_shifts", field::staff_room::WholeNumber)                             \
    X(templateShiftCount, "template_shifts_count", field::staff_room::WholeNumber)                 \
    X(rows, "template_shifts", TemplateRowsKind)
// clang-format on

class ScheduleTemplateRecord {
public:
    KELVRA_RECORD_MEMBERS(ScheduleTemplateRecord, KELVRA_SCHEDULE_TEMPLATE_FIELDS)
    KELVRA_RECORD_VALUE(ScheduleTemplateRecord)

    static ScheduleTemplateRecord fromJson(const Json &json);
    // "total_shifts" when there, else "template_shifts_count"; 0 when that is no number.
    int slotCount() const;

private:
    Fields m_fields;
};

// clang-format off
#define KELVRA_LABOR_VIOLATION_FIELDS(X)                                                           \
    X(id, "id", field::staff_room::LooseTextOrEmpty)                                               \
    X(type, "type", field::staff_room::LooseText)                                                  \
    X(rule, "rule", field::staff_room::LooseText)                                                  \
    X(staffName, "staff_name", field::staff_room::LooseTextOrEmpty)                                \
    X(severity, "severity", field::staff_room::LooseTextOrEmpty)                                   \
    X(severityText, "severity", field::staff_room::StringOnly)                                     \
    X(resolved, "resolved", field::staff_room::IsTrue)                                             \
    X(acknowledged, "acknowledged", field::staff_room::IsTrue)
// clang-format on

class LaborViolation {
public:
    KELVRA_RECORD_MEMBERS(LaborViolation, KELVRA_LABOR_VIOLATION_FIELDS)
    KELVRA_RECORD_VALUE(LaborViolation)

    static LaborViolation fromJson(const Json &json);
    // A severity text "critical" or "high".
    bool isSerious() const;

private:
    Fields m_fields;
};

} // namespace kelvra
