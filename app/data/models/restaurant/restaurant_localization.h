#pragma once
// What the session takes from a restaurant's profile for its selected store: the identifier
// it belongs to, the currency, the time zone and the name. Read without failing; whether the
// values are usable is the record's own question, so the session refuses in one place.

#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct RestaurantLocalization {
    // The profile's "id" in its text form (a number gives its digits).
    QString restaurantId;
    // Each when the profile holds a text there.
    std::optional<QString> currency;
    std::optional<QString> timezone;
    std::optional<QString> name;
    // A "name" that is there but no text.
    bool nameUnreadable = false;

    // A three-letter upper-case currency code, a time zone that is not empty, and a name that
    // is a text or none.
    bool isUsable() const;

    static RestaurantLocalization fromProfile(const Json &profile);
    bool operator==(const RestaurantLocalization &) const = default;
};

} // namespace kelvra
