#include "data/models/customer_model.h"

#include "foundation/utils/text_utils.h"

#include <QtCore/QHashFunctions>

#include <functional>
#include <string>

namespace kelvra {

CustomFieldValues::CustomFieldValues(const Json &value)
{
    if (value.is_object())
        m_values = value;
}

const Json &CustomFieldValues::value(const QString &key) const
{
    return json::member(m_values, key.toStdString());
}

bool CustomFieldValues::operator==(const CustomFieldValues &other) const
{
    return json::contentEqual(m_values, other.m_values);
}

std::size_t CustomFieldValues::hash() const
{
    return json::contentHash(m_values);
}

QString CustomFieldValues::toString() const
{
    return QString::fromUtf8(json::dump(m_values));
}

namespace customer_field {

std::optional<QString> OptionalId::read(const Json &value, const QString &)
{
    return NullableIdConverter::fromJson(value);
}
Json OptionalId::write(const std::optional<QString> &value)
{
    return NullableIdConverter::toJson(value);
}

std::int64_t Count::read(const Json &value, const QString &)
{
    return IntConverter::fromJson(value);
}
Json Count::write(std::int64_t value)
{
    return value;
}

CustomFieldValues CustomFields::read(const Json &value, const QString &)
{
    return CustomFieldValues(value);
}
Json CustomFields::write(const CustomFieldValues &value)
{
    return value.json();
}

} // namespace customer_field

QString CustomerAddress::formattedAddress() const
{
    QStringList lines;
    if (hasText(m_fields.address1))
        lines << *m_fields.address1;
    if (hasText(m_fields.address2))
        lines << *m_fields.address2;
    if (hasText(m_fields.city)) {
        QStringList parts;
        for (const auto &part : {m_fields.city, m_fields.province, m_fields.zip}) {
            if (hasText(part))
                parts << *part;
        }
        lines << parts.join(QStringLiteral(", "));
    }
    if (hasText(m_fields.country))
        lines << *m_fields.country;
    return lines.join(QLatin1Char('\n'));
}

QString CustomerModel::fullName() const
{
    QStringList parts;
    if (hasText(m_fields.firstName))
        parts << *m_fields.firstName;
    if (hasText(m_fields.lastName))
        parts << *m_fields.lastName;
    return parts.isEmpty() ? QStringLiteral("Guest") : parts.join(QLatin1Char(' '));
}

QString CustomerModel::displayName() const
{
    const QString name = fullName();
    if (name != QStringLiteral("Guest"))
        return name;
    if (hasText(m_fields.email))
        return *m_fields.email;
    if (hasText(m_fields.phone))
        return *m_fields.phone;
    return name;
}

bool CustomerModel::isOfflineId(const QString &id)
{
    return id.startsWith(QLatin1String(kOfflineIdPrefix));
}

bool CustomerModel::isOffline() const
{
    return isOfflineId(m_fields.id);
}

KELVRA_DEFINE_RECORD_COPY(CustomerAddress, KELVRA_CUSTOMER_ADDRESS_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(CustomerAddress, KELVRA_CUSTOMER_ADDRESS_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(CustomerAddress, KELVRA_CUSTOMER_ADDRESS_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(CustomerAddress, KELVRA_CUSTOMER_ADDRESS_FIELDS)

KELVRA_DEFINE_RECORD_COPY(CustomerModel, KELVRA_CUSTOMER_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(CustomerModel, KELVRA_CUSTOMER_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(CustomerModel, KELVRA_CUSTOMER_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(CustomerModel, KELVRA_CUSTOMER_MODEL_FIELDS)

} // namespace kelvra
