#include "data/models/restaurant/shift_records.h"

namespace kelvra {

KELVRA_DEFINE_RECORD_COPY(ShiftRecord, KELVRA_SHIFT_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(ShiftRecord, KELVRA_SHIFT_FIELDS)

KELVRA_DEFINE_STAFF_ROOM_FROM_JSON(ShiftRecord, KELVRA_SHIFT_FIELDS)

QString ShiftRecord::firstOf(std::initializer_list<QString> texts)
{
    for (const QString &text : texts)
        if (!text.isEmpty())
            return text;
    return QString();
}

} // namespace kelvra
