#include "data/models/location_model.h"

#include <cmath>

namespace kelvra {

std::optional<std::int64_t> field::TruncatedOptionalInt::read(const Json &value,
                                                               const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double real = value.get<double>();
        if (std::isfinite(real))
            return static_cast<std::int64_t>(std::trunc(real));
    }
    record::fail(where, QStringLiteral("expected a number"));
}

Json field::TruncatedOptionalInt::write(const std::optional<std::int64_t> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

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
