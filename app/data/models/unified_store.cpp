#include "data/models/unified_store.h"

#include "data/models/platform_models.h"

namespace kelvra {

KELVRA_DEFINE_RECORD_COPY(UnifiedStore, KELVRA_UNIFIED_STORE_FIELDS)

UnifiedStore UnifiedStore::fromRestaurantJson(const Json &restaurant)
{
    const QString where = QStringLiteral("UnifiedStore.");
    if (!restaurant.is_object())
        record::fail(QStringLiteral("UnifiedStore"), QStringLiteral("expected an object"));
    auto text = [&](const char *key) {
        return field::OptionalText::read(json::member(restaurant, key), where + QLatin1String(key));
    };

    const Json &pivot = json::member(restaurant, "pivot");
    const std::optional<QString> role =
        pivot.is_object() ? field::OptionalText::read(json::member(pivot, "role"),
                                                      where + QStringLiteral("pivot.role"))
                          : std::nullopt;
    const Json &isAdminFlag = json::member(pivot, "is_admin");
    // Exact case here, unlike the retail role tests.
    const bool isAdmin = (isAdminFlag.is_boolean() && isAdminFlag.get<bool>()) ||
                         role == QLatin1String("owner") || role == QLatin1String("admin") ||
                         role == QLatin1String("general_manager");
    const std::optional<QString> website = text("website");

    return UnifiedStore({
        .id = IdConverter::fromJson(json::member(restaurant, "id")),
        .name = IdConverter::fromJson(json::member(restaurant, "name")),
        .slug = IdConverter::fromJson(json::member(restaurant, "slug")),
        .backend = StoreBackend::restaurant,
        .type = text("type"),
        .industry = QStringLiteral("restaurant"),
        .logoUrl = text("logo_url"),
        .domain = website,
        .storefrontUrl = website,
        .currency = text("currency"),
        .currencySymbol = text("currency_symbol"),
        .timezone = text("timezone"),
        .country = text("country"),
        .role = role,
        .isOwner = role == QLatin1String("owner"),
        .isAdmin = isAdmin,
    });
}

UnifiedStore UnifiedStore::fromPlatformStore(const PlatformStore &store)
{
    return UnifiedStore({
        .id = store.id(),
        .name = store.name(),
        .slug = store.slug(),
        .backend = StoreBackend::retail,
        .type = store.storeType(),
        .industry = store.industry(),
        .logoUrl = store.logoUrl(),
        .domain = store.domain(),
        .storefrontUrl = store.storefrontUrl(),
        .currency = store.currency(),
        .currencySymbol = store.currencySymbol(),
        .timezone = store.timezone(),
        .country = store.country(),
        .role = store.pivot() ? store.pivot()->role() : std::nullopt,
        .isOwner = store.isOwner(),
        .isAdmin = store.isAdmin(),
    });
}

std::size_t UnifiedStore::hash() const
{
    return qHashMulti(0, m_fields.id, static_cast<int>(m_fields.backend));
}

QString UnifiedStore::toString() const
{
    return QStringLiteral("UnifiedStore(id: ") + m_fields.id + QStringLiteral(", name: ") +
           m_fields.name + QStringLiteral(", backend: ") + storeBackendName(m_fields.backend) +
           QLatin1Char(')');
}

} // namespace kelvra
