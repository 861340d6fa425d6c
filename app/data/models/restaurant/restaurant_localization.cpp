#include "data/models/restaurant/restaurant_localization.h"

#include <QtCore/QRegularExpression>

namespace kelvra {

namespace {

std::optional<QString> localizationText(const Json &profile, std::string_view key)
{
    const Json &value = json::member(profile, key);
    if (!value.is_string())
        return std::nullopt;
    return json::toQString(value);
}

} // namespace

bool RestaurantLocalization::isUsable() const
{
    static const QRegularExpression kCurrencyCode(QStringLiteral("^[A-Z]{3}$"));
    return currency && kCurrencyCode.match(*currency).hasMatch() && timezone &&
           !timezone->isEmpty() && !nameUnreadable;
}

RestaurantLocalization RestaurantLocalization::fromProfile(const Json &profile)
{
    RestaurantLocalization out;
    out.restaurantId = IdConverter::fromJson(json::member(profile, "id"));
    out.currency = localizationText(profile, "currency");
    out.timezone = localizationText(profile, "timezone");
    out.name = localizationText(profile, "name");
    const Json &name = json::member(profile, "name");
    out.nameUnreadable = !name.is_null() && !name.is_string();
    return out;
}

} // namespace kelvra
