#include "data/models/store_model.h"
#include "foundation/utils/text_utils.h"

#include <QtCore/QStringList>

#include <array>

namespace kelvra {
namespace {

constexpr std::array<std::pair<StoreType, const char *>, 5> kStoreTypes{{
    {StoreType::retail, "retail"},
    {StoreType::restaurant, "restaurant"},
    {StoreType::service, "service"},
    {StoreType::pharmacy, "pharmacy"},
    {StoreType::grocery, "grocery"},
}};

} // namespace

QString storeTypeName(StoreType type)
{
    for (const auto &[value, name] : kStoreTypes) {
        if (value == type)
            return QLatin1String(name);
    }
    return QStringLiteral("retail");
}

std::optional<StoreType> storeTypeFromName(const QString &name)
{
    for (const auto &[value, text] : kStoreTypes) {
        if (name == QLatin1String(text))
            return value;
    }
    return std::nullopt;
}

QString enumText(StoreType type)
{
    return QStringLiteral("StoreType.") + storeTypeName(type);
}

namespace field {

StoreType StoreTypeName::read(const Json &value, const QString &where)
{
    const std::optional<QString> name = OptionalText::read(value, where);
    if (!name)
        return StoreType::retail;
    const std::optional<StoreType> type = storeTypeFromName(*name);
    if (!type)
        record::fail(where, QStringLiteral("unknown store type ") + *name);
    return *type;
}

Json StoreTypeName::write(StoreType value)
{
    return storeTypeName(value).toStdString();
}

} // namespace field

KELVRA_DEFINE_RECORD_COPY(StoreAddress, KELVRA_STORE_ADDRESS_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(StoreAddress, KELVRA_STORE_ADDRESS_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(StoreAddress, KELVRA_STORE_ADDRESS_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(StoreAddress, KELVRA_STORE_ADDRESS_FIELDS)

QString StoreAddress::formattedAddress() const
{
    QStringList lines;
    if (hasText(m_fields.address1))
        lines << *m_fields.address1;
    if (hasText(m_fields.address2))
        lines << *m_fields.address2;
    if (hasText(m_fields.city)) {
        QStringList parts{*m_fields.city};
        if (hasText(m_fields.province))
            parts << *m_fields.province;
        if (hasText(m_fields.zip))
            parts << *m_fields.zip;
        lines << parts.join(QStringLiteral(", "));
    }
    if (hasText(m_fields.country))
        lines << *m_fields.country;
    return lines.join(QLatin1Char('\n'));
}

KELVRA_DEFINE_RECORD_COPY(StoreModel, KELVRA_STORE_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(StoreModel, KELVRA_STORE_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(StoreModel, KELVRA_STORE_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(StoreModel, KELVRA_STORE_MODEL_FIELDS)

} // namespace kelvra
