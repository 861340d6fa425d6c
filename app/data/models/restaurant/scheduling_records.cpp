#include "data/models/restaurant/scheduling_records.h"

namespace kelvra {

KELVRA_DEFINE_RECORD_COPY(ShiftClaim, KELVRA_SHIFT_CLAIM_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(ShiftClaim, KELVRA_SHIFT_CLAIM_FIELDS)
KELVRA_DEFINE_STAFF_ROOM_FROM_JSON(ShiftClaim, KELVRA_SHIFT_CLAIM_FIELDS)

KELVRA_DEFINE_RECORD_COPY(OpenShiftPosting, KELVRA_OPEN_SHIFT_POSTING_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(OpenShiftPosting, KELVRA_OPEN_SHIFT_POSTING_FIELDS)

KELVRA_DEFINE_STAFF_ROOM_FROM_JSON(OpenShiftPosting, KELVRA_OPEN_SHIFT_POSTING_FIELDS)

KELVRA_DEFINE_RECORD_COPY(TimeOffRequest, KELVRA_TIME_OFF_REQUEST_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(TimeOffRequest, KELVRA_TIME_OFF_REQUEST_FIELDS)
KELVRA_DEFINE_STAFF_ROOM_FROM_JSON(TimeOffRequest, KELVRA_TIME_OFF_REQUEST_FIELDS)

KELVRA_DEFINE_RECORD_COPY(ShiftSwap, KELVRA_SHIFT_SWAP_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(ShiftSwap, KELVRA_SHIFT_SWAP_FIELDS)
KELVRA_DEFINE_STAFF_ROOM_FROM_JSON(ShiftSwap, KELVRA_SHIFT_SWAP_FIELDS)

QList<Json> TemplateRowsKind::read(const Json &value, const QString &)
{
    QList<Json> out;
    for (const Json &row : staff_room::objectsOf(value)) {
        Json copy = row;
        for (const char *key : {"start_time", "end_time"}) {
            if (!copy.contains(key))
                continue;
            const Json &clock = copy[key];
            copy[key] = clock.is_null() ? std::string() : json::textOf(clock).left(5).toStdString();
        }
        out.append(std::move(copy));
    }
    return out;
}

KELVRA_DEFINE_RECORD_COPY(ScheduleTemplateRecord, KELVRA_SCHEDULE_TEMPLATE_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(ScheduleTemplateRecord, KELVRA_SCHEDULE_TEMPLATE_FIELDS)
KELVRA_DEFINE_STAFF_ROOM_FROM_JSON(ScheduleTemplateRecord, KELVRA_SCHEDULE_TEMPLATE_FIELDS)

int ScheduleTemplateRecord::slotCount() const
{
    return (totalShifts() ? totalShiftCount() : templateShiftCount()).value_or(0);
}

KELVRA_DEFINE_RECORD_COPY(LaborViolation, KELVRA_LABOR_VIOLATION_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(LaborViolation, KELVRA_LABOR_VIOLATION_FIELDS)
KELVRA_DEFINE_STAFF_ROOM_FROM_JSON(LaborViolation, KELVRA_LABOR_VIOLATION_FIELDS)

bool LaborViolation::isSerious() const
{
    return severityText() == QStringLiteral("critical") || severityText() == QStringLiteral("high");
}

} // namespace kelvra
