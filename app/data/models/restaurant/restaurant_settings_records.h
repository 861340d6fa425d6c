#pragma once
// The restaurant settings answers as the settings forms, the offline check and the orders room
// read them: the profile, the weekly hours, and the settings document's parts (service rules,
// capabilities, tax, tips, receipt layout) and the kitchen stations. Texts keep their text form (a
// number stored where a text belongs reads as its digits); rates and percentages outside their
// range read as absent, so no form and no tip chip starts from a value the backend would refuse.

#include "data/models/record_fields.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>
#include <utility>

namespace kelvra {

// The text form of a stored value: a text as it is, a number by its digits; null is empty.
QString restaurantSettingsText(const Json &value);

struct RestaurantProfileRecord {
    QString id;
    // None when the profile names no concept.
    std::optional<QString> type;
    QString name;
    QString email;
    QString phone;
    QString currency;
    QString timezone;
    // From "address" when it is a map.
    QString addressLine1;
    QString city;
    QString state;
    QString postalCode;

    static RestaurantProfileRecord fromJson(const Json &profile);
    bool operator==(const RestaurantProfileRecord &) const = default;
};

// One day's entry of the hours document.
struct RestaurantHoursEntry {
    // "day" as stored.
    QString day;
    QString open;
    QString close;
    // Only the JSON value true closes a day.
    bool closed = false;
    // The entry's members as stored (an id, the day's spelling), sent back with the edits.
    Json members = Json::object();

    bool operator==(const RestaurantHoursEntry &) const = default;
};

struct RestaurantHoursRecord {
    // The map entries of "hours", in the answer's order.
    QList<RestaurantHoursEntry> entries;

    static RestaurantHoursRecord fromJson(const Json &hours);
    bool operator==(const RestaurantHoursRecord &) const = default;
};

// The settings document's "settings" map.
struct RestaurantServiceSettings {
    // Whether the map has any member at all.
    bool present = false;
    // The members holding a JSON boolean, in the answer's order.
    FlagMap rules;
    std::optional<QString> taxLabel;
    // A fraction from 0 to 1; a number or numeric text.
    std::optional<double> serviceChargeRate;
    std::optional<QString> serviceChargeBasis;
    // The text elements in order; none when the member is no list.
    std::optional<QStringList> serviceChargeOrderTypes;
    // Only the JSON value true.
    bool serviceChargeTaxable = false;
    std::optional<QString> maxDiscountPercentage;

    static RestaurantServiceSettings fromJson(const Json &settings);
    bool operator==(const RestaurantServiceSettings &) const = default;
};

// The settings document's "features" map: each member on only for the JSON value true.
struct RestaurantFeatureSwitches {
    FlagMap switches;

    static RestaurantFeatureSwitches fromJson(const Json &features);
    bool operator==(const RestaurantFeatureSwitches &) const = default;
};

struct RestaurantTaxConfig {
    // Fractions from 0 to 1.
    std::optional<double> defaultRate;
    std::optional<double> alcoholRate;
    // Only the JSON value true.
    bool inclusivePricing = false;

    static RestaurantTaxConfig fromJson(const Json &taxConfig);
    bool operator==(const RestaurantTaxConfig &) const = default;
};

struct RestaurantTipConfig {
    // The number elements from 0 to 100, in order; none when the member is no list.
    std::optional<QList<double>> tipPercentages;
    // From 1 to 100.
    std::optional<std::int64_t> autoGratuityPartySize;
    // From 0 to 100.
    std::optional<double> autoGratuityPercentage;

    static RestaurantTipConfig fromJson(const Json &tipConfig);
    bool operator==(const RestaurantTipConfig &) const = default;
};

// The delivery area a restaurant's profile names, as the delivery details start from it: the
// trimmed texts of its city, state, zip and country, each empty when the profile has none.
struct RestaurantDeliveryRegion {
    QString city;
    QString state;
    QString zip;
    QString country;

    // Nested "data" wrappers removed; each value from the address first, then the top level
    // ("postal_code" before "zip"); the country falls back to `fallbackCountry`.
    static RestaurantDeliveryRegion fromProfile(const Json &answer, const QString &fallbackCountry);
    // The non-empty ones under "city", "state", "zip" and "country", in this order.
    Json toJson() const;
    bool operator==(const RestaurantDeliveryRegion &) const = default;
};

// What the order actions read of a restaurant's settings document when the settings holder has
// none loaded: its "tip_config".
struct RestaurantFinancialSettings {
    RestaurantTipConfig tipConfig;

    // The settings document; anything but an object reads as one without settings.
    static RestaurantFinancialSettings fromJson(const Json &settings);
    bool operator==(const RestaurantFinancialSettings &) const = default;
};

// The settings document's "receipt_config": the layout's texts and switches by key.
struct RestaurantReceiptConfig {
    // Every member that is neither null, a boolean nor a container, by its text form.
    QList<std::pair<QString, QString>> texts;
    // The members holding a JSON boolean.
    FlagMap switches;
    std::optional<QString> logoDataUri;

    // The text of `key`, none when the configuration has none.
    std::optional<QString> text(const QString &key) const;
    static RestaurantReceiptConfig fromJson(const Json &receiptConfig);
    bool operator==(const RestaurantReceiptConfig &) const = default;
};

// One kitchen station of the stations list, as the settings holder keeps it: what tells one
// station and its routing from another. Texts keep their text form.
struct RestaurantKitchenStation {
    QString id;
    QString name;
    QString type;
    // Only the JSON value false turns a station off.
    bool isActive = true;
    QString outputMode;
    // The text elements, in order.
    QStringList printerIds;
    QStringList menuCategoryIds;

    static RestaurantKitchenStation fromJson(const Json &station);
    bool operator==(const RestaurantKitchenStation &) const = default;
};

// The map elements of `list`, in order; none when it is no list.
QList<RestaurantKitchenStation> restaurantKitchenStations(const Json &list);

// A percentage's shortest text: 15 gives "15", 12.5 gives "12.5".
QString restaurantPercentText(double percent);

} // namespace kelvra
