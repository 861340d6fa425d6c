#pragma once
// A stock location of the store. Read strictly: a value of the wrong type fails the read.

#include "data/models/record_fields.h"

#include <cstdint>
#include <optional>

namespace kelvra {

namespace field {

// A JSON boolean; null or missing is `Default`; another type fails the record.
template<bool Default> struct FlagOr : Plain<bool> {
    static bool initial() { return Default; }
    static bool read(const Json &value, const QString &where)
    {
        if (value.is_null())
            return Default;
        if (!value.is_boolean())
            record::fail(where, QStringLiteral("expected a flag"));
        return value.get<bool>();
    }
    static Json write(bool value) { return value; }
};

// Any JSON number, truncated toward zero; null or missing is absent; another type fails.
struct TruncatedOptionalInt : Plain<std::optional<std::int64_t>> {
    static std::optional<std::int64_t> read(const Json &value, const QString &where);
    static Json write(const std::optional<std::int64_t> &value);
};

} // namespace field

#define KELVRA_LOCATION_MODEL_FIELDS(X)                                                            \
    X(id, "id", field::Text)                                                                       \
    X(name, "name", field::Text)                                                                   \
    X(address1, "address1", field::OptionalText)                                                   \
    X(address2, "address2", field::OptionalText)                                                   \
    X(city, "city", field::OptionalText)                                                           \
    X(province, "province", field::OptionalText)                                                   \
    X(country, "country", field::OptionalText)                                                     \
    X(isActive, "is_active", field::FlagOr<true>)                                                  \
    X(pickupEnabled, "pickup_enabled", field::FlagOr<false>)                                       \
    X(pickupInstructions, "pickup_instructions", field::OptionalText)                              \
    X(pickupLeadTimeMinutes, "pickup_lead_time_minutes", field::TruncatedOptionalInt)              \
    X(fulfillsOnlineOrders, "fulfills_online_orders", field::FlagOr<true>)

class LocationModel {
public:
    KELVRA_RECORD_MEMBERS(LocationModel, KELVRA_LOCATION_MODEL_FIELDS)
    KELVRA_RECORD_VALUE(LocationModel)
    static LocationModel fromJson(const Json &json);
    Json toJson() const;

    // "City, Country" from the non-empty parts; the name when both are missing.
    QString shortAddress() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(LocationModel)

} // namespace kelvra
