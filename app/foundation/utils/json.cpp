#include "foundation/utils/json.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

template class nlohmann::basic_json<nlohmann::ordered_map>;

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

// Builds the tree bottom-up for Json::sax_parse. A container's members wait in flat stacks
// with plain keys and move into it once, sized, when it closes. The library's own builder
// inserts into the open ordered map instead, whose pairs hold a const key and so are copied,
// with the whole subtree below them, each time the map grows: quadratic in the nesting depth.
class JsonTreeBuilder {
public:
    bool null() { return add(Json(nullptr)); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return add(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return add(Json(value)); }
    bool number_float(Json::number_float_t value, const std::string &) { return add(Json(value)); }
    bool string(std::string &value) { return add(Json(std::move(value))); }
    bool binary(Json::binary_t &value) { return add(Json::binary(std::move(value))); }

    bool start_object(std::size_t) { return open(true); }
    bool key(std::string &key)
    {
        m_keys.push_back(std::move(key));
        return true;
    }
    bool end_object()
    {
        const Open frame = m_open.back();
        m_open.pop_back();
        Json object(Json::value_t::object);
        auto &members =
            static_cast<Json::object_t::Container &>(*object.get_ptr<Json::object_t *>());
        placeMembers(members, frame);
        m_values.resize(frame.firstValue);
        m_keys.resize(frame.firstKey);
        return add(std::move(object));
    }

    bool start_array(std::size_t) { return open(false); }
    bool end_array()
    {
        const Open frame = m_open.back();
        m_open.pop_back();
        Json array(Json::value_t::array);
        Json::array_t &items = *array.get_ptr<Json::array_t *>();
        items.reserve(m_values.size() - frame.firstValue);
        for (std::size_t i = frame.firstValue; i < m_values.size(); ++i)
            items.push_back(std::move(m_values[i]));
        m_values.resize(frame.firstValue);
        return add(std::move(array));
    }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &)
    {
        return false;
    }

    bool tooDeep() const { return m_tooDeep; }
    Json take() { return std::move(m_root); }

private:
    struct Open {
        std::size_t firstValue;
        std::size_t firstKey;
    };

    // Stops the parse at the first container past the limit, before anything deeper is read.
    bool open(bool object)
    {
        if (m_open.size() >= std::size_t(json::kMaxNesting)) {
            m_tooDeep = true;
            return false;
        }
        m_open.push_back({m_values.size(), object ? m_keys.size() : std::size_t(0)});
        return true;
    }

    bool add(Json value)
    {
        if (m_open.empty())
            m_root = std::move(value);
        else
            m_values.push_back(std::move(value));
        return true;
    }

    // A repeated key keeps its first place and takes the last value, as the library reads it.
    // Past a few members, the keys seen are indexed, so a wide object stays linear too.
    void placeMembers(Json::object_t::Container &members, const Open &frame)
    {
        const std::size_t count = m_values.size() - frame.firstValue;
        members.reserve(count); // never grows again: the index's views stay valid
        std::unordered_map<std::string_view, std::size_t> index;
        if (count > kLinearKeySearch)
            index.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            std::string &key = m_keys[frame.firstKey + i];
            Json &value = m_values[frame.firstValue + i];
            if (count <= kLinearKeySearch) {
                const auto same = std::find_if(members.begin(), members.end(),
                                               [&key](const auto &m) { return m.first == key; });
                if (same != members.end()) {
                    same->second = std::move(value);
                    continue;
                }
            } else if (const auto same = index.find(key); same != index.end()) {
                members[same->second].second = std::move(value);
                continue;
            }
            members.emplace_back(std::move(key), std::move(value));
            if (count > kLinearKeySearch)
                index.emplace(members.back().first, members.size() - 1);
        }
    }

    static constexpr std::size_t kLinearKeySearch = 32;

    std::vector<Open> m_open;
    std::vector<Json> m_values;
    std::vector<std::string> m_keys;
    Json m_root;
    bool m_tooDeep = false;
};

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

Json objectOrEmpty(const Json &value)
{
    return value.is_object() ? value : Json::object();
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
    bool tooDeep = false;
    return parse(text, tooDeep);
}

Json parse(const QByteArray &text, bool &tooDeep)
{
    JsonTreeBuilder builder;
    const bool parsed = Json::sax_parse(text.constBegin(), text.constEnd(), &builder);
    tooDeep = builder.tooDeep();
    return parsed ? builder.take() : Json(Json::value_t::discarded);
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
