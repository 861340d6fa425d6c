#include "features/storefront/state/theme_gradient.h"

#include <cmath>

namespace kelvra {

namespace {

double themeGradientReal(const Json &map, const char *key, double fallback)
{
    if (!map.is_object() || !map.contains(key))
        return fallback;
    return NullableDoubleConverter::fromJson(map.at(key)).value_or(fallback);
}

} // namespace

int themeWholeNumber(double value)
{
    return int(std::lround(value));
}

Json ThemeGradient::defaultStop(const char *colour, int position)
{
    return Json{{"color", colour}, {"position", position}, {"opacity", 100}};
}

ThemeGradient ThemeGradient::fromValue(const Json &value)
{
    ThemeGradient gradient;
    const bool isMap = value.is_object();
    gradient.type = isMap && value.contains("type") && !value.at("type").is_null()
                        ? json::textOf(value.at("type"))
                        : QStringLiteral("linear");
    gradient.angle = themeGradientReal(value, "angle", 90);
    if (isMap && value.contains("stops") && value.at("stops").is_array()) {
        for (const Json &stop : value.at("stops")) {
            if (stop.is_object())
                gradient.stops.append(stop);
        }
    }
    if (gradient.stops.isEmpty())
        gradient.stops = {defaultStop("#16a34a", 0), defaultStop("#0ea5e9", 100)};
    return gradient;
}

Json ThemeGradient::toValue() const
{
    Json list = Json::array();
    for (const Json &stop : stops)
        list.push_back(stop);
    return Json{{"type", type.toStdString()}, {"angle", themeWholeNumber(angle)}, {"stops", list}};
}

QString ThemeGradient::stopColour(const Json &stop)
{
    if (!stop.contains("color") || stop.at("color").is_null())
        return QStringLiteral("#000000");
    return json::textOf(stop.at("color"));
}

double ThemeGradient::stopPosition(const Json &stop)
{
    return themeGradientReal(stop, "position", 0);
}

double ThemeGradient::stopOpacity(const Json &stop)
{
    return themeGradientReal(stop, "opacity", 100);
}

void ThemeGradient::setStopColour(qsizetype index, const QString &colour)
{
    if (index >= 0 && index < stops.size())
        stops[index]["color"] = colour.toStdString();
}

void ThemeGradient::setStopPosition(qsizetype index, double position)
{
    if (index >= 0 && index < stops.size())
        stops[index]["position"] = themeWholeNumber(position);
}

void ThemeGradient::setStopOpacity(qsizetype index, double opacity)
{
    if (index < 0 || index >= stops.size())
        return;
    const int whole = themeWholeNumber(opacity);
    stops[index]["opacity"] = whole;
    stops[index]["transparency"] = 100 - whole;
}

void ThemeGradient::removeStop(qsizetype index)
{
    if (index >= 0 && index < stops.size())
        stops.removeAt(index);
}

void ThemeGradient::addStop()
{
    stops.append(defaultStop("#ffffff", 100));
}

} // namespace kelvra
