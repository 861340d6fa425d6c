#include "core/utils/json.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QRegularExpression>

#include <cmath>
#include <limits>

namespace kelvra {
namespace {

const QRegularExpression &integerPattern()
{
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    return re;
}

const QRegularExpression &realPattern()
{
    static const QRegularExpression re(
        QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    return re;
}

std::int64_t truncateToInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<std::int64_t>::min()))
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(v));
}

QString realText(double v)
{
    // Shortest round-trip form that keeps a real recognisable: 12.0 stays "12.0".
    return QString::fromStdString(Json(v).dump());
}

} // namespace

namespace json {

std::optional<std::int64_t> parseIntegerText(const QString &text)
{
    const QString t = text.trimmed();
    if (!integerPattern().match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return static_cast<std::int64_t>(v);
}

std::optional<double> parseRealText(const QString &text)
{
    const QString t = text.trimmed();
    if (!realPattern().match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString textOf(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return QStringLiteral("null");
    case Json::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string &>());
    case Json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::number_integer:
        return QString::number(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return QString::number(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        return realText(value.get<double>());
    default:
        return QString::fromStdString(value.dump());
    }
}

const Json &member(const Json &object, std::string_view key)
{
    static const Json null;
    if (!object.is_object())
        return null;
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

QString toQString(const Json &value)
{
    return value.is_null() ? QString() : textOf(value);
}

Json fromQString(const QString &value)
{
    return value.toStdString();
}

Json fromOptionalQString(const std::optional<QString> &value)
{
    return value ? Json(value->toStdString()) : Json(nullptr);
}

QString messageOr(const Json &answer, const QString &fallback)
{
    const Json &message = member(answer, "message");
    if (message.is_string() && !message.get_ref<const std::string &>().empty())
        return textOf(message);
    return fallback;
}

Json parse(const QByteArray &text)
{
    return Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
}

Json parse(const QString &text)
{
    return parse(text.toUtf8());
}

QByteArray dump(const Json &value)
{
    return QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace json

QString IdConverter::fromJson(const Json &value)
{
    return value.is_null() ? QString() : json::textOf(value);
}

std::optional<QString> NullableIdConverter::fromJson(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return json::textOf(value);
}

Json NullableIdConverter::toJson(const std::optional<QString> &value)
{
    return value ? Json(value->toStdString()) : Json();
}

std::int64_t IntConverter::fromJson(const Json &value)
{
    return NullableIntConverter::fromJson(value).value_or(0);
}

std::optional<std::int64_t> NullableIntConverter::fromJson(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::number_integer:
        return value.get<std::int64_t>();
    case Json::value_t::number_unsigned: {
        const auto u = value.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(u);
    }
    case Json::value_t::number_float:
        return truncateToInt(value.get<double>());
    case Json::value_t::string:
        return json::parseIntegerText(json::textOf(value));
    default:
        return std::nullopt;
    }
}

Json NullableIntConverter::toJson(const std::optional<std::int64_t> &value)
{
    return value ? Json(*value) : Json();
}

double DoubleConverter::fromJson(const Json &value)
{
    return NullableDoubleConverter::fromJson(value).value_or(0.0);
}

std::optional<double> NullableDoubleConverter::fromJson(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return json::parseRealText(json::textOf(value));
    return std::nullopt;
}

Json NullableDoubleConverter::toJson(const std::optional<double> &value)
{
    return value ? Json(*value) : Json();
}

double numberToDouble(const Number &n)
{
    return std::visit([](auto v) { return static_cast<double>(v); }, n);
}

Number NumConverter::fromJson(const Json &value)
{
    if (value.is_number_integer())
        return *NullableIntConverter::fromJson(value);
    if (value.is_number_float())
        return value.get<double>();
    if (value.is_string()) {
        const QString text = json::textOf(value);
        if (const auto i = json::parseIntegerText(text))
            return *i;
        if (const auto d = json::parseRealText(text))
            return *d;
    }
    return std::int64_t{0};
}

Json NumConverter::toJson(const Number &value)
{
    return std::visit([](auto v) { return Json(v); }, value);
}

QStringList StringListConverter::fromJson(const Json &value)
{
    QStringList out;
    if (value.is_string()) {
        const QString text = json::textOf(value);
        for (const QString &part : text.split(QLatin1Char(','))) {
            const QString t = part.trimmed();
            if (!t.isEmpty())
                out << t;
        }
    } else if (value.is_array()) {
        for (const Json &element : value)
            out << json::textOf(element);
    }
    return out;
}

Json StringListConverter::toJson(const QStringList &value)
{
    Json out = Json::array();
    for (const QString &s : value)
        out.push_back(s.toStdString());
    return out;
}

bool json::contentEqual(const Json &a, const Json &b)
{
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size())
            return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const auto other = b.find(it.key());
            if (other == b.end() || !contentEqual(it.value(), *other))
                return false;
        }
        return true;
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!contentEqual(a[i], b[i]))
                return false;
        }
        return true;
    }
    return a == b;
}

std::size_t json::contentHash(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::object: {
        // Added up, so the key order does not count.
        std::size_t sum = 0;
        for (auto it = value.begin(); it != value.end(); ++it)
            sum += qHashMulti(0, std::hash<std::string>{}(it.key()), contentHash(it.value()));
        return qHashMulti(7, sum);
    }
    case Json::value_t::array: {
        std::size_t seed = qHashMulti(11, value.size());
        for (const Json &element : value)
            seed = qHashMulti(seed, contentHash(element));
        return seed;
    }
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return ::qHash(value.get<double>());
    case Json::value_t::string:
        return std::hash<std::string>{}(value.get_ref<const std::string &>());
    case Json::value_t::boolean:
        return value.get<bool>() ? 3 : 5;
    default:
        return 0;
    }
}

} // namespace kelvra
