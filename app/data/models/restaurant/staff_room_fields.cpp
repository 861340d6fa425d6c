#include "data/models/restaurant/staff_room_fields.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvra {

std::optional<int> field::staff_room::WholeNumber::read(const Json &value, const QString &)
{
    if (!value.is_number())
        return std::nullopt;
    constexpr double most = std::numeric_limits<int>::max();
    const double whole = std::trunc(value.get<double>());
    if (std::isnan(whole))
        return std::nullopt;
    return static_cast<int>(std::clamp(whole, -most, most));
}

std::optional<QString> field::staff_room::ComparableValue::read(const Json &value, const QString &)
{
    if (value.is_null())
        return std::nullopt;
    if (value.is_string())
        return QStringLiteral("s:") + json::textOf(value);
    if (value.is_number())
        return QStringLiteral("n:") + QString::number(value.get<double>(), 'g', 17);
    return QStringLiteral("o:") + QString::fromUtf8(json::dump(value));
}

} // namespace kelvra

namespace kelvra::staff_room {

std::optional<QString> pickText(const Json &map, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const Json &value = json::member(map, key);
        if (value.is_null())
            continue;
        const QString text = json::textOf(value);
        if (!text.isEmpty())
            return text;
    }
    return std::nullopt;
}

const Json &member(const Json &json, std::string_view key)
{
    if (key.empty())
        return json;
    const std::size_t dot = key.find('.');
    if (dot == std::string_view::npos)
        return json::member(json, key);
    return json::member(json::member(json, key.substr(0, dot)), key.substr(dot + 1));
}

const Json &firstPresent(const Json &map, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const Json &value = json::member(map, key);
        if (!value.is_null())
            return value;
    }
    return json::member(map, "");
}

QList<Json> objectsOf(const Json &list)
{
    QList<Json> out;
    if (!list.is_array())
        return out;
    for (const Json &element : list)
        if (element.is_object())
            out.append(element);
    return out;
}

std::optional<int> countOf(const Json &answer, const char *key)
{
    const Json &data = json::member(answer, "data");
    const Json &count = json::member(data.is_null() ? answer : data, key);
    if (count.is_null())
        return 0;
    if (!count.is_number())
        return std::nullopt;
    // A count past an int would make the cast undefined.
    constexpr double most = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(count.get<double>()), -most, most));
}

QList<Json> listOf(const Json &answer, const char *fallback)
{
    const Json &data = json::member(answer, "data");
    return objectsOf(data.is_null() ? json::member(answer, fallback) : data);
}

} // namespace kelvra::staff_room
