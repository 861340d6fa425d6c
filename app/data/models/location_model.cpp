#include "data/models/location_model.h"

namespace kelvra {

QString LocationModel::shortAddress() const
{
    QStringList parts;
    for (const auto &part : {m_fields.city, m_fields.country}) {
        if (part && !part->isEmpty())
            parts << *part;
    }
    return parts.isEmpty() ? m_fields.name : parts.join(QStringLiteral(", "));
}

KELVRA_DEFINE_RECORD_COPY(LocationModel, KELVRA_LOCATION_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(LocationModel, KELVRA_LOCATION_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(LocationModel, KELVRA_LOCATION_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(LocationModel, KELVRA_LOCATION_MODEL_FIELDS)

} // namespace kelvra
