#pragma once
// The restaurant profile as its dialog edits it: name, contact, currency, time zone and
// address read from the stored profile, checked, and the update body built from them. The
// currency and time zone lists come from the platform configuration.

#include "data/models/restaurant/restaurant_settings_records.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct RestaurantProfileOption {
    QString label; // shown
    QString value; // stored
    bool operator==(const RestaurantProfileOption &) const = default;
};

struct RestaurantProfileOptions {
    QList<RestaurantProfileOption> currencies;
    QList<RestaurantProfileOption> timezones;
};

// The lists of a platform configuration (its "data" member when that is a map). Throws
// AppException "Configuration options are missing." for a list that is absent or empty and
// "Invalid configuration option." for an element of the wrong shape.
RestaurantProfileOptions restaurantProfileOptionsFrom(const Json &config);

// One run of characters without blanks or "@", an "@", and a domain of such characters with
// a full stop neither first nor last.
bool restaurantProfileEmailValid(const QString &trimmed);

// Why a field is refused, one per field that is.
struct RestaurantProfileErrors {
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> currency;
    std::optional<QString> timezone;

    bool any() const { return name || email || currency || timezone; }
};

struct RestaurantProfileForm {
    QString name;
    QString email;
    QString phone;
    QString addressLine1;
    QString city;
    QString state;
    QString postalCode;
    QString currency;
    QString timezone;

    static RestaurantProfileForm fromStored(const RestaurantProfileRecord &profile);
    // Texts are read trimmed.
    RestaurantProfileErrors errors() const;
    // Every field, trimmed; none while errors() has any.
    std::optional<Json> body() const;
};

} // namespace kelvra
