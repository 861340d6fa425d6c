#pragma once
// One entry of the store list that spans both backends. An entry is its identifier on its
// backend: a retail store and a restaurant may share an identifier and are still two stores.

#include "data/models/record_fields.h"
#include "foundation/constants/store_backend.h"
#include "foundation/utils/json.h"

namespace kelvra {

class PlatformStore;

// "StoreBackend.retail"
inline QString enumText(StoreBackend backend)
{
    return storeBackendDebugText(backend);
}

#define KELVRA_UNIFIED_STORE_FIELDS(X)                                                             \
    X(id, "id", field::Plain<QString>)                                                             \
    X(name, "name", field::Plain<QString>)                                                         \
    X(slug, "slug", field::Plain<QString>)                                                         \
    X(backend, "backend", field::Plain<StoreBackend>)                                              \
    X(type, "type", field::Plain<std::optional<QString>>)                                          \
    X(industry, "industry", field::Plain<std::optional<QString>>)                                  \
    X(logoUrl, "logo_url", field::Plain<std::optional<QString>>)                                   \
    X(domain, "domain", field::Plain<std::optional<QString>>)                                      \
    X(storefrontUrl, "storefront_url", field::Plain<std::optional<QString>>)                       \
    X(currency, "currency", field::Plain<std::optional<QString>>)                                  \
    X(currencySymbol, "currency_symbol", field::Plain<std::optional<QString>>)                     \
    X(timezone, "timezone", field::Plain<std::optional<QString>>)                                  \
    X(country, "country", field::Plain<std::optional<QString>>)                                    \
    X(role, "role", field::Plain<std::optional<QString>>)                                          \
    X(isOwner, "is_owner", field::Plain<bool>)                                                     \
    X(isAdmin, "is_admin", field::Plain<bool>)

class UnifiedStore {
public:
    KELVRA_RECORD_MEMBERS(UnifiedStore, KELVRA_UNIFIED_STORE_FIELDS)

    // One restaurant object of the restaurant backend's list; a member of the wrong type
    // throws RecordFormatException.
    static UnifiedStore fromRestaurantJson(const Json &restaurant);
    static UnifiedStore fromPlatformStore(const PlatformStore &store);

    // Identity is the identifier on its backend; the other fields do not count.
    bool operator==(const UnifiedStore &other) const
    {
        return m_fields.id == other.m_fields.id && m_fields.backend == other.m_fields.backend;
    }
    std::size_t hash() const;
    // "UnifiedStore(id: 7, name: Café, backend: retail)"
    QString toString() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(UnifiedStore)

} // namespace kelvra
