#include "data/models/record_fields.h"

#include "foundation/utils/format/formatting.h"

#include <cmath>

namespace kelvra {

std::optional<bool> flagOf(const FlagMap &map, const QString &key)
{
    for (const auto &[name, value] : map) {
        if (name == key)
            return value;
    }
    return std::nullopt;
}

namespace record {

QString text(const QString &value)
{
    return value;
}
QString text(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
QString text(int value)
{
    return QString::number(value);
}
QString text(std::int64_t value)
{
    return QString::number(value);
}
QString text(double value)
{
    return json::textOf(Json(value));
}
QString text(const QDateTime &value)
{
    return value.toString(Qt::ISODateWithMs);
}

QString text(const Json &value)
{
    return QString::fromStdString(value.dump());
}

void fail(const QString &where, const QString &problem)
{
    throw RecordFormatException(where + QStringLiteral(": ") + problem);
}

} // namespace record

namespace field {
QString Id::read(const Json &value, const QString &)
{
    return IdConverter::fromJson(value);
}
Json Id::write(const QString &value)
{
    return IdConverter::toJson(value);
}

QString Text::read(const Json &value, const QString &where)
{
    if (!value.is_string())
        record::fail(where, QStringLiteral("expected a text"));
    return json::toQString(value);
}
Json Text::write(const QString &value)
{
    return value.toStdString();
}

std::optional<QString> OptionalText::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    return Text::read(value, where);
}
Json OptionalText::write(const std::optional<QString> &value)
{
    return json::fromOptionalQString(value);
}

std::optional<QDateTime> DateTime::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        record::fail(where, QStringLiteral("expected a date-time text"));
    const QString text = json::toQString(value);
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        record::fail(where, QStringLiteral("not an ISO 8601 date-time: ") + text);
    return parsed;
}
Json DateTime::write(const std::optional<QDateTime> &value)
{
    return value ? Json(value->toString(Qt::ISODateWithMs).toStdString()) : Json(nullptr);
}

bool Flag::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return false;
    return RequiredFlag::read(value, where);
}
Json Flag::write(bool value)
{
    return value;
}

bool RequiredFlag::read(const Json &value, const QString &where)
{
    if (!value.is_boolean())
        record::fail(where, QStringLiteral("expected a boolean"));
    return value.get<bool>();
}
Json RequiredFlag::write(bool value)
{
    return value;
}

std::optional<std::int64_t> TruncatedOptionalInt::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    if (value.is_number_integer() || value.is_number_unsigned())
        return NullableIntConverter::fromJson(value);
    if (value.is_number_float()) {
        const double real = value.get<double>();
        if (std::isfinite(real))
            return NullableIntConverter::fromJson(value);
    }
    record::fail(where, QStringLiteral("expected a number"));
}

Json TruncatedOptionalInt::write(const std::optional<std::int64_t> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

namespace detail {

std::optional<std::int64_t> readAmount(const Json &value, const QString &where, AmountSign sign,
                                       AmountText text)
{
    if (value.is_null())
        return std::nullopt;
    const std::optional<double> real = NullableDoubleConverter::fromJson(value);
    if (!real || !std::isfinite(*real)) {
        if (text == AmountText::lenient)
            return std::nullopt;
        record::fail(where, QStringLiteral("expected an amount"));
    }
    const bool unsignedOnly = sign == AmountSign::unsignedOnly;
    if (*real > kMaxMoneyAmount || *real < (unsignedOnly ? 0.0 : -kMaxMoneyAmount)) {
        record::fail(where, unsignedOnly ? QStringLiteral("an amount from 0 to %1 expected")
                                               .arg(formatAmount(kMaxMoneyAmount))
                                         : QStringLiteral("an amount within ±%1 expected")
                                               .arg(formatAmount(kMaxMoneyAmount)));
    }
    return toCents(*real);
}

Json writeAmount(std::int64_t cents)
{
    return centsToDouble(cents);
}

std::int64_t readCount(const Json &value, const QString &where, std::int64_t max)
{
    if (value.is_null())
        return 0;
    const std::optional<double> real = NullableDoubleConverter::fromJson(value);
    if (!real || !std::isfinite(*real) || *real < 0 || *real >= static_cast<double>(max) + 1)
        record::fail(where, QStringLiteral("a count from 0 to %1 expected").arg(max));
    if (value.is_number_integer() || value.is_number_unsigned())
        return NullableIntConverter::fromJson(value).value_or(0);
    return static_cast<std::int64_t>(std::trunc(*real));
}

std::optional<double> readDecimalQuantity(const Json &value, const QString &where, std::int64_t max)
{
    const std::optional<double> quantity = NullableDoubleConverter::fromJson(value);
    if (quantity && !(std::fabs(*quantity) <= static_cast<double>(max)))
        record::fail(where, QStringLiteral("a quantity within %1 either way expected").arg(max));
    return quantity;
}

} // namespace detail

std::optional<std::int64_t> amountCentsWithin(const Json &value, AmountSign sign)
{
    if (value.is_null())
        return std::nullopt;
    const std::optional<double> real = NullableDoubleConverter::fromJson(value);
    if (!real || !std::isfinite(*real) || *real > kMaxMoneyAmount ||
        *real < (sign == AmountSign::unsignedOnly ? 0.0 : -kMaxMoneyAmount))
        return std::nullopt;
    return toCents(*real);
}

QStringList StrictTextList::read(const Json &value, const QString &where)
{
    QStringList out;
    if (value.is_null())
        return out;
    if (!value.is_array())
        record::fail(where, QStringLiteral("expected a list"));
    for (const Json &element : value)
        out << Text::read(element, where);
    return out;
}
Json StrictTextList::write(const QStringList &value)
{
    return StringListConverter::toJson(value);
}

QStringList TextList::read(const Json &value, const QString &)
{
    return StringListConverter::fromJson(value);
}
Json TextList::write(const QStringList &value)
{
    return StringListConverter::toJson(value);
}

std::optional<FlagMap> OptionalFlagMap::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_object())
        record::fail(where, QStringLiteral("expected an object"));
    FlagMap out;
    for (auto it = value.begin(); it != value.end(); ++it)
        out.append({QString::fromStdString(it.key()), RequiredFlag::read(it.value(), where)});
    return out;
}
Json OptionalFlagMap::write(const std::optional<FlagMap> &value)
{
    if (!value)
        return nullptr;
    Json out = Json::object();
    for (const auto &[name, flag] : *value)
        out[name.toStdString()] = flag;
    return out;
}

} // namespace field
} // namespace kelvra
