#include "data/models/platform_models.h"

namespace kelvra {

namespace field {

int DecimalDigits::read(const Json &value, const QString &)
{
    return static_cast<int>(NullableIntConverter::fromJson(value).value_or(2));
}

QString SymbolPosition::read(const Json &value, const QString &where)
{
    return OptionalText::read(value, where).value_or(QStringLiteral("before"));
}

} // namespace field

#define KELVRA_DEFINE_PLATFORM_RECORD(Name, FIELDS)                                                \
    KELVRA_DEFINE_RECORD_COPY(Name, FIELDS)                                                        \
    KELVRA_DEFINE_RECORD_VALUE(Name, FIELDS)                                                       \
    KELVRA_DEFINE_RECORD_FROM_JSON(Name, FIELDS)                                                   \
    KELVRA_DEFINE_RECORD_TO_JSON(Name, FIELDS)

KELVRA_DEFINE_PLATFORM_RECORD(PlatformStoreRole, KELVRA_PLATFORM_STORE_ROLE_FIELDS)
KELVRA_DEFINE_PLATFORM_RECORD(PlatformStore, KELVRA_PLATFORM_STORE_FIELDS)
KELVRA_DEFINE_PLATFORM_RECORD(PlatformUser, KELVRA_PLATFORM_USER_FIELDS)
KELVRA_DEFINE_PLATFORM_RECORD(PlatformLoginResponse, KELVRA_PLATFORM_LOGIN_RESPONSE_FIELDS)
KELVRA_DEFINE_PLATFORM_RECORD(CreateStoreResponse, KELVRA_CREATE_STORE_RESPONSE_FIELDS)
KELVRA_DEFINE_PLATFORM_RECORD(SlugCheckResponse, KELVRA_SLUG_CHECK_RESPONSE_FIELDS)
KELVRA_DEFINE_PLATFORM_RECORD(TimezoneOption, KELVRA_TIMEZONE_OPTION_FIELDS)
KELVRA_DEFINE_PLATFORM_RECORD(CurrencyOption, KELVRA_CURRENCY_OPTION_FIELDS)

bool PlatformStore::isOwner() const
{
    return m_fields.pivot && m_fields.pivot->role() == QLatin1String("owner");
}

bool PlatformStore::isAdmin() const
{
    if (!m_fields.pivot)
        return false;
    const std::optional<QString> &role = m_fields.pivot->role();
    return role == QLatin1String("admin") || role == QLatin1String("owner");
}

bool PlatformStore::isRestaurant() const
{
    return m_fields.storeType == QLatin1String("restaurant");
}

} // namespace kelvra
