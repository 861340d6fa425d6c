#pragma once
// A stock location of the store. Read strictly: a value of the wrong type fails the read.

#include "data/models/record_fields.h"

namespace kelvra {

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
