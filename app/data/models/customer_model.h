#pragma once
// A retail customer and a postal address, as the whole program holds them. The address is
// also what orders send and read as their shipping and billing address. Read strictly: texts
// must be texts and flags booleans, only ids, money, counts and tags are read leniently; a
// value of the wrong kind fails the whole record. `toJson` reads back into an equal record.

#include "data/models/record_fields.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kelvra {

// The values of the store's extra customer fields, keyed by field key. Compared by content at
// every depth: the key order of an object does not matter, the order of a list does.
class CustomFieldValues {
public:
    CustomFieldValues() = default;
    // Anything but an object gives an empty map (some answers send [] for {}).
    explicit CustomFieldValues(const Json &value);

    const Json &json() const { return m_values; }
    bool isEmpty() const { return m_values.empty(); }
    int size() const { return int(m_values.size()); }
    // Null when the key is not there.
    const Json &value(const QString &key) const;

    bool operator==(const CustomFieldValues &other) const;
    std::size_t hash() const;
    QString toString() const;

private:
    Json m_values = Json::object();
};

namespace customer_field {

// Any value through NullableIdConverter: a number gives its digits, null or missing absent.
struct OptionalId : field::Plain<std::optional<QString>> {
    static std::optional<QString> read(const Json &value, const QString &where);
    static Json write(const std::optional<QString> &value);
};

// Any value through IntConverter; null or missing is 0.
struct Count : field::Plain<std::int64_t> {
    static std::int64_t read(const Json &value, const QString &where);
    static Json write(std::int64_t value);
};

struct CustomFields : field::Plain<CustomFieldValues> {
    static CustomFieldValues read(const Json &value, const QString &where);
    static Json write(const CustomFieldValues &value);
};

} // namespace customer_field

#define KELVRA_CUSTOMER_ADDRESS_FIELDS(X)                                                          \
    X(id, "id", customer_field::OptionalId)                                                        \
    X(firstName, "first_name", field::OptionalText)                                                \
    X(lastName, "last_name", field::OptionalText)                                                  \
    X(company, "company", field::OptionalText)                                                     \
    X(address1, "address1", field::OptionalText)                                                   \
    X(address2, "address2", field::OptionalText)                                                   \
    X(city, "city", field::OptionalText)                                                           \
    X(province, "province", field::OptionalText)                                                   \
    X(provinceCode, "province_code", field::OptionalText)                                          \
    X(country, "country", field::OptionalText)                                                     \
    X(countryCode, "country_code", field::OptionalText)                                            \
    X(zip, "zip", field::OptionalText)                                                             \
    X(phone, "phone", field::OptionalText)                                                         \
    X(isDefault, "is_default", field::Flag)

// An address without id is one the server has not stored (typed for one order, or the
// address of a customer made offline).
class CustomerAddress {
public:
    KELVRA_RECORD_MEMBERS(CustomerAddress, KELVRA_CUSTOMER_ADDRESS_FIELDS)
    KELVRA_RECORD_VALUE(CustomerAddress)
    static CustomerAddress fromJson(const Json &json);
    Json toJson() const;

    // address1, address2, "city, province, zip" (only with a city), country; one per line.
    QString formattedAddress() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(CustomerAddress)

#define KELVRA_CUSTOMER_MODEL_FIELDS(X)                                                            \
    X(id, "id", field::Id)                                                                         \
    X(email, "email", field::OptionalText)                                                         \
    X(firstName, "first_name", field::OptionalText)                                                \
    X(lastName, "last_name", field::OptionalText)                                                  \
    X(phone, "phone", field::OptionalText)                                                         \
    X(acceptsMarketing, "accepts_marketing", field::Flag)                                          \
    X(tags, "tags", field::TextList)                                                               \
    X(note, "note", field::OptionalText)                                                           \
    X(customFields, "custom_fields", customer_field::CustomFields)                                 \
    X(taxExempt, "tax_exempt", field::Flag)                                                        \
    X(totalSpentCents, "total_spent", field::OptionalLenientAmount)                                \
    X(ordersCount, "orders_count", customer_field::Count)                                          \
    X(creditLimitCents, "credit_limit", field::OptionalLenientAmount)                              \
    X(creditUsedCents, "credit_used", field::OptionalLenientAmount)                                \
    X(availableCreditCents, "available_credit", field::OptionalLenientAmount)                      \
    X(defaultAddress, "default_address", field::OptionalRecord<CustomerAddress>)                   \
    X(addresses, "addresses", field::RecordList<CustomerAddress>)                                  \
    X(createdAt, "created_at", field::DateTime)                                                    \
    X(updatedAt, "updated_at", field::DateTime)

// Money figures are the server's, in major units of the store currency. `defaultAddress` is
// held as its own value, not as a reference into `addresses`. A customer made on this device
// while offline has an id "offline_" + UUID until the outbox replay creates it.
class CustomerModel {
public:
    static constexpr const char *kOfflineIdPrefix = "offline_";

    KELVRA_RECORD_MEMBERS(CustomerModel, KELVRA_CUSTOMER_MODEL_FIELDS)
    KELVRA_RECORD_VALUE(CustomerModel)
    static CustomerModel fromJson(const Json &json);
    Json toJson() const;

    // First and last name, each when not empty, joined by a blank; "Guest" when neither.
    QString fullName() const;
    // The full name unless it is "Guest", else the e-mail, else the phone, else "Guest".
    QString displayName() const;
    bool isOffline() const;

    static bool isOfflineId(const QString &id);

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(CustomerModel)

} // namespace kelvra
