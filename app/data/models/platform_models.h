#pragma once
// The account platform's records: the account with its stores and its role in each, the
// sign-in result, a created store, the slug check and the options offered when a store is
// created. Read from the retail backend's platform answers.

#include "data/models/record_fields.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

namespace field {

// A number (or number text) truncated to a whole number; null or missing is 2.
struct DecimalDigits {
    using type = int;
    static int initial() { return 2; }
    static int read(const Json &value, const QString &where);
    static Json write(int value) { return value; }
};

// A text; null or missing is "before".
struct SymbolPosition {
    using type = QString;
    static QString initial() { return QStringLiteral("before"); }
    static QString read(const Json &value, const QString &where);
    static Json write(const QString &value) { return value.toStdString(); }
};

} // namespace field

// The account's membership in one store. Identifiers here are texts or null: a number fails.
#define KELVRA_PLATFORM_STORE_ROLE_FIELDS(X)                                                       \
    X(userId, "user_id", field::OptionalText)                                                      \
    X(storeId, "store_id", field::OptionalText)                                                    \
    X(role, "role", field::OptionalText)                                                           \
    X(createdAt, "created_at", field::DateTime)

class PlatformStoreRole {
public:
    KELVRA_RECORD_MEMBERS(PlatformStoreRole, KELVRA_PLATFORM_STORE_ROLE_FIELDS)
    KELVRA_RECORD_VALUE(PlatformStoreRole)
    static PlatformStoreRole fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(PlatformStoreRole)

#define KELVRA_PLATFORM_STORE_FIELDS(X)                                                            \
    X(id, "id", field::Id)                                                                         \
    X(name, "name", field::Text)                                                                   \
    X(slug, "slug", field::Text)                                                                   \
    X(domain, "domain", field::OptionalText)                                                       \
    X(storefrontUrl, "storefront_url", field::OptionalText)                                        \
    X(industry, "industry", field::OptionalText)                                                   \
    X(storeType, "store_type", field::OptionalText)                                                \
    X(description, "description", field::OptionalText)                                             \
    X(email, "email", field::OptionalText)                                                         \
    X(phone, "phone", field::OptionalText)                                                         \
    X(currency, "currency", field::OptionalText)                                                   \
    X(currencySymbol, "currency_symbol", field::OptionalText)                                      \
    X(timezone, "timezone", field::OptionalText)                                                   \
    X(country, "country", field::OptionalText)                                                     \
    X(logoUrl, "logo_url", field::OptionalText)                                                    \
    X(faviconUrl, "favicon_url", field::OptionalText)                                              \
    X(status, "status", field::OptionalText)                                                       \
    X(createdAt, "created_at", field::DateTime)                                                    \
    X(updatedAt, "updated_at", field::DateTime)                                                    \
    X(pivot, "pivot", field::OptionalRecord<PlatformStoreRole>)

class PlatformStore {
public:
    KELVRA_RECORD_MEMBERS(PlatformStore, KELVRA_PLATFORM_STORE_FIELDS)
    KELVRA_RECORD_VALUE(PlatformStore)
    static PlatformStore fromJson(const Json &json);
    Json toJson() const;

    // From the pivot's role, exact case; false without a pivot.
    bool isOwner() const;
    bool isAdmin() const;
    bool isRestaurant() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(PlatformStore)

#define KELVRA_PLATFORM_USER_FIELDS(X)                                                             \
    X(id, "id", field::Id)                                                                         \
    X(name, "name", field::Text)                                                                   \
    X(email, "email", field::OptionalText)                                                         \
    X(phone, "phone", field::OptionalText)                                                         \
    X(avatarUrl, "avatar_url", field::OptionalText)                                                \
    X(emailVerified, "email_verified", field::Flag)                                                \
    X(phoneVerified, "phone_verified", field::Flag)                                                \
    X(hasStore, "has_store", field::Flag)                                                          \
    X(primaryStoreId, "primary_store_id", field::OptionalText)                                     \
    X(createdAt, "created_at", field::DateTime)                                                    \
    X(updatedAt, "updated_at", field::DateTime)                                                    \
    X(stores, "stores", field::RecordList<PlatformStore>)                                          \
    X(roles, "roles", field::StrictTextList)

class PlatformUser {
public:
    KELVRA_RECORD_MEMBERS(PlatformUser, KELVRA_PLATFORM_USER_FIELDS)
    KELVRA_RECORD_VALUE(PlatformUser)
    static PlatformUser fromJson(const Json &json);
    Json toJson() const;

    bool hasStores() const { return !m_fields.stores.isEmpty(); }

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(PlatformUser)

#define KELVRA_PLATFORM_LOGIN_RESPONSE_FIELDS(X)                                                   \
    X(token, "token", field::Text)                                                                 \
    X(user, "user", field::Record<PlatformUser>)                                                   \
    X(stores, "stores", field::RecordList<PlatformStore>)                                          \
    X(profileIncomplete, "profile_incomplete", field::OptionalFlagMap)

class PlatformLoginResponse {
public:
    KELVRA_RECORD_MEMBERS(PlatformLoginResponse, KELVRA_PLATFORM_LOGIN_RESPONSE_FIELDS)
    KELVRA_RECORD_VALUE(PlatformLoginResponse)
    static PlatformLoginResponse fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(PlatformLoginResponse)

#define KELVRA_CREATE_STORE_RESPONSE_FIELDS(X)                                                     \
    X(store, "store", field::Record<PlatformStore>)                                                \
    X(message, "message", field::OptionalText)

class CreateStoreResponse {
public:
    KELVRA_RECORD_MEMBERS(CreateStoreResponse, KELVRA_CREATE_STORE_RESPONSE_FIELDS)
    KELVRA_RECORD_VALUE(CreateStoreResponse)
    static CreateStoreResponse fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(CreateStoreResponse)

#define KELVRA_SLUG_CHECK_RESPONSE_FIELDS(X)                                                       \
    X(available, "available", field::RequiredFlag)                                                 \
    X(message, "message", field::OptionalText)                                                     \
    X(suggestions, "suggestions", field::TextList)

class SlugCheckResponse {
public:
    KELVRA_RECORD_MEMBERS(SlugCheckResponse, KELVRA_SLUG_CHECK_RESPONSE_FIELDS)
    KELVRA_RECORD_VALUE(SlugCheckResponse)
    static SlugCheckResponse fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(SlugCheckResponse)

#define KELVRA_TIMEZONE_OPTION_FIELDS(X)                                                           \
    X(value, "value", field::Text)                                                                 \
    X(label, "label", field::Text)                                                                 \
    X(offset, "offset", field::OptionalText)                                                       \
    X(region, "region", field::OptionalText)

class TimezoneOption {
public:
    KELVRA_RECORD_MEMBERS(TimezoneOption, KELVRA_TIMEZONE_OPTION_FIELDS)
    KELVRA_RECORD_VALUE(TimezoneOption)
    static TimezoneOption fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(TimezoneOption)

#define KELVRA_CURRENCY_OPTION_FIELDS(X)                                                           \
    X(code, "code", field::Text)                                                                   \
    X(name, "name", field::Text)                                                                   \
    X(symbol, "symbol", field::Text)                                                               \
    X(decimalDigits, "decimal_digits", field::DecimalDigits)                                       \
    X(symbolPosition, "symbol_position", field::SymbolPosition)

class CurrencyOption {
public:
    KELVRA_RECORD_MEMBERS(CurrencyOption, KELVRA_CURRENCY_OPTION_FIELDS)
    KELVRA_RECORD_VALUE(CurrencyOption)
    static CurrencyOption fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(CurrencyOption)

} // namespace kelvra
