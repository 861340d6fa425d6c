#include "data/models/restaurant/restaurant_settings_records.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

std::optional<QString> settingsOptionalText(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return restaurantSettingsText(value);
}

// A number or numeric text within [low, high]; anything else is absent.
std::optional<double> settingsBoundedReal(const Json &value, double low, double high)
{
    const std::optional<double> real = NullableDoubleConverter::fromJson(value);
    if (!real || !std::isfinite(*real) || *real < low || *real > high)
        return std::nullopt;
    return real;
}

FlagMap settingsFlags(const Json &map)
{
    FlagMap flags;
    if (!map.is_object())
        return flags;
    for (const auto &[name, value] : map.items()) {
        if (value.is_boolean())
            flags.append({QString::fromStdString(name), value.get<bool>()});
    }
    return flags;
}

QStringList settingsTexts(const Json &list)
{
    QStringList texts;
    if (!list.is_array())
        return texts;
    for (const Json &element : list) {
        if (element.is_string())
            texts.append(QString::fromStdString(element.get<std::string>()));
    }
    return texts;
}

} // namespace

QString restaurantSettingsText(const Json &value)
{
    if (value.is_null())
        return {};
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : json::textOf(value);
}

RestaurantKitchenStation RestaurantKitchenStation::fromJson(const Json &station)
{
    RestaurantKitchenStation record;
    record.id = restaurantSettingsText(json::member(station, "id"));
    record.name = restaurantSettingsText(json::member(station, "name"));
    record.type = restaurantSettingsText(json::member(station, "type"));
    record.isActive = json::member(station, "is_active") != Json(false);
    record.outputMode = restaurantSettingsText(json::member(station, "output_mode"));
    record.printerIds = settingsTexts(json::member(station, "printer_ids"));
    record.menuCategoryIds = settingsTexts(json::member(station, "menu_category_ids"));
    return record;
}

QList<RestaurantKitchenStation> restaurantKitchenStations(const Json &list)
{
    QList<RestaurantKitchenStation> stations;
    if (!list.is_array())
        return stations;
    for (const Json &element : list) {
        if (element.is_object())
            stations.append(RestaurantKitchenStation::fromJson(element));
    }
    return stations;
}

QString restaurantPercentText(double percent)
{
    return QString::number(percent, 'g', 15);
}

RestaurantProfileRecord RestaurantProfileRecord::fromJson(const Json &profile)
{
    RestaurantProfileRecord record;
    const auto text = [](const Json &map, const char *key) {
        return restaurantSettingsText(json::member(map, key));
    };
    record.id = text(profile, "id");
    record.type = settingsOptionalText(json::member(profile, "type"));
    record.name = text(profile, "name");
    record.email = text(profile, "email");
    record.phone = text(profile, "phone");
    record.currency = text(profile, "currency");
    record.timezone = text(profile, "timezone");
    const Json &address = json::member(profile, "address");
    if (address.is_object()) {
        record.addressLine1 = text(address, "line_1");
        record.city = text(address, "city");
        record.state = text(address, "state");
        record.postalCode = text(address, "postal_code");
    }
    return record;
}

RestaurantHoursRecord RestaurantHoursRecord::fromJson(const Json &hours)
{
    RestaurantHoursRecord record;
    const Json &list = json::member(hours, "hours");
    if (!list.is_array())
        return record;
    for (const Json &entry : list) {
        if (!entry.is_object())
            continue;
        record.entries.append({
            .day = restaurantSettingsText(json::member(entry, "day")),
            .open = restaurantSettingsText(json::member(entry, "open")),
            .close = restaurantSettingsText(json::member(entry, "close")),
            .closed = json::member(entry, "is_closed") == Json(true),
            .members = entry,
        });
    }
    return record;
}

RestaurantServiceSettings RestaurantServiceSettings::fromJson(const Json &settings)
{
    RestaurantServiceSettings record;
    record.present = settings.is_object() && !settings.empty();
    record.rules = settingsFlags(settings);
    record.taxLabel = settingsOptionalText(json::member(settings, "tax_label"));
    record.serviceChargeRate =
        settingsBoundedReal(json::member(settings, "service_charge_rate"), 0.0, 1.0);
    record.serviceChargeBasis =
        settingsOptionalText(json::member(settings, "service_charge_basis"));
    const Json &types = json::member(settings, "service_charge_order_types");
    if (types.is_array()) {
        QStringList texts;
        for (const Json &type : types) {
            if (type.is_string())
                texts.append(QString::fromStdString(type.get<std::string>()));
        }
        record.serviceChargeOrderTypes = texts;
    }
    record.serviceChargeTaxable = json::member(settings, "service_charge_taxable") == Json(true);
    record.maxDiscountPercentage =
        settingsOptionalText(json::member(settings, "max_discount_percentage"));
    return record;
}

RestaurantFeatureSwitches RestaurantFeatureSwitches::fromJson(const Json &features)
{
    RestaurantFeatureSwitches record;
    if (!features.is_object())
        return record;
    for (const auto &[name, value] : features.items())
        record.switches.append({QString::fromStdString(name), value == Json(true)});
    return record;
}

RestaurantTaxConfig RestaurantTaxConfig::fromJson(const Json &taxConfig)
{
    return {
        .defaultRate = settingsBoundedReal(json::member(taxConfig, "default_rate"), 0.0, 1.0),
        .alcoholRate = settingsBoundedReal(json::member(taxConfig, "alcohol_rate"), 0.0, 1.0),
        .inclusivePricing = json::member(taxConfig, "inclusive_pricing") == Json(true),
    };
}

RestaurantTipConfig RestaurantTipConfig::fromJson(const Json &tipConfig)
{
    RestaurantTipConfig record;
    const Json &presets = json::member(tipConfig, "tip_percentages");
    if (presets.is_array()) {
        QList<double> percentages;
        for (const Json &preset : presets) {
            if (!preset.is_number())
                continue;
            if (const std::optional<double> percent = settingsBoundedReal(preset, 0.0, 100.0))
                percentages.append(*percent);
        }
        record.tipPercentages = percentages;
    }
    const Json &party = json::member(tipConfig, "auto_gratuity_party_size");
    if (const std::optional<double> size = settingsBoundedReal(party, 1.0, 100.0);
        size && std::trunc(*size) == *size)
        record.autoGratuityPartySize = static_cast<std::int64_t>(*size);
    record.autoGratuityPercentage =
        settingsBoundedReal(json::member(tipConfig, "auto_gratuity_percentage"), 0.0, 100.0);
    return record;
}

RestaurantDeliveryRegion RestaurantDeliveryRegion::fromProfile(const Json &answer,
                                                               const QString &fallbackCountry)
{
    const Json *profile = &answer;
    while (json::member(*profile, "data").is_object())
        profile = &json::member(*profile, "data");
    const Json &address = json::member(*profile, "address");

    // The trimmed text of the first member present (not null), else `otherwise`'s.
    const auto firstOf = [&](std::initializer_list<std::pair<const Json *, const char *>> places,
                             const QString &otherwise = QString()) {
        for (const auto &[object, key] : places) {
            const Json &value = json::member(*object, key);
            if (!value.is_null())
                return json::textOf(value).trimmed();
        }
        return otherwise.trimmed();
    };
    RestaurantDeliveryRegion region;
    region.city = firstOf({{&address, "city"}, {profile, "city"}});
    region.state = firstOf({{&address, "state"}, {profile, "state"}});
    region.zip = firstOf(
        {{&address, "postal_code"}, {&address, "zip"}, {profile, "postal_code"}, {profile, "zip"}});
    region.country = firstOf({{&address, "country"}, {profile, "country"}}, fallbackCountry);
    return region;
}

Json RestaurantDeliveryRegion::toJson() const
{
    Json region = Json::object();
    const std::pair<const char *, const QString *> members[] = {
        {"city", &city}, {"state", &state}, {"zip", &zip}, {"country", &country}};
    for (const auto &[key, text] : members) {
        if (!text->isEmpty())
            region[key] = text->toStdString();
    }
    return region;
}

RestaurantFinancialSettings RestaurantFinancialSettings::fromJson(const Json &settings)
{
    RestaurantFinancialSettings record;
    record.tipConfig = RestaurantTipConfig::fromJson(json::member(settings, "tip_config"));
    return record;
}

std::optional<QString> RestaurantReceiptConfig::text(const QString &key) const
{
    for (const auto &[name, value] : texts) {
        if (name == key)
            return value;
    }
    return std::nullopt;
}

RestaurantReceiptConfig RestaurantReceiptConfig::fromJson(const Json &receiptConfig)
{
    RestaurantReceiptConfig record;
    if (!receiptConfig.is_object())
        return record;
    for (const auto &[name, value] : receiptConfig.items()) {
        if (value.is_null() || value.is_boolean() || value.is_structured())
            continue;
        record.texts.append({QString::fromStdString(name), restaurantSettingsText(value)});
    }
    record.switches = settingsFlags(receiptConfig);
    const Json &logo = json::member(receiptConfig, "logo_data_uri");
    if (logo.is_string())
        record.logoDataUri = QString::fromStdString(logo.get<std::string>());
    return record;
}

} // namespace kelvra
