#pragma once
// The selected store as the retail backend describes it, with its postal address.

#include "data/models/record_fields.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

enum class StoreType { retail, restaurant, service, pharmacy, grocery };

// "retail"
QString storeTypeName(StoreType type);
std::optional<StoreType> storeTypeFromName(const QString &name);
// "StoreType.retail"
QString enumText(StoreType type);

namespace field {

// Null or missing is retail; a text outside the five names fails the record.
struct StoreTypeName {
    using type = StoreType;
    static StoreType initial() { return StoreType::retail; }
    static StoreType read(const Json &value, const QString &where);
    static Json write(StoreType value);
};

} // namespace field

#define KELVRA_STORE_ADDRESS_FIELDS(X)                                                             \
    X(address1, "address1", field::OptionalText)                                                   \
    X(address2, "address2", field::OptionalText)                                                   \
    X(city, "city", field::OptionalText)                                                           \
    X(province, "province", field::OptionalText)                                                   \
    X(provinceCode, "province_code", field::OptionalText)                                          \
    X(country, "country", field::OptionalText)                                                     \
    X(countryCode, "country_code", field::OptionalText)                                            \
    X(zip, "zip", field::OptionalText)                                                             \
    X(phone, "phone", field::OptionalText)

class StoreAddress {
public:
    KELVRA_RECORD_MEMBERS(StoreAddress, KELVRA_STORE_ADDRESS_FIELDS)
    KELVRA_RECORD_VALUE(StoreAddress)
    static StoreAddress fromJson(const Json &json);
    Json toJson() const;

    // Street lines, "city, province, zip", country; one per line, empty parts left out.
    QString formattedAddress() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(StoreAddress)

#define KELVRA_STORE_MODEL_FIELDS(X)                                                               \
    X(id, "id", field::Id)                                                                         \
    X(name, "name", field::Text)                                                                   \
    X(slug, "slug", field::OptionalText)                                                           \
    X(domain, "domain", field::OptionalText)                                                       \
    X(storefrontUrl, "storefront_url", field::OptionalText)                                        \
    X(email, "email", field::OptionalText)                                                         \
    X(phone, "phone", field::OptionalText)                                                         \
    X(currency, "currency", field::OptionalText)                                                   \
    X(currencySymbol, "currency_symbol", field::OptionalText)                                      \
    X(countryCode, "country_code", field::OptionalText)                                            \
    X(timezone, "timezone", field::OptionalText)                                                   \
    X(logo, "logo", field::OptionalText)                                                           \
    X(description, "description", field::OptionalText)                                             \
    X(address, "address", field::OptionalRecord<StoreAddress>)                                     \
    X(storeType, "store_type", field::StoreTypeName)                                               \
    X(businessType, "business_type", field::OptionalText)                                          \
    X(industry, "industry", field::OptionalText)                                                   \
    X(createdAt, "created_at", field::DateTime)

class StoreModel {
public:
    KELVRA_RECORD_MEMBERS(StoreModel, KELVRA_STORE_MODEL_FIELDS)
    KELVRA_RECORD_VALUE(StoreModel)
    static StoreModel fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(StoreModel)

} // namespace kelvra
