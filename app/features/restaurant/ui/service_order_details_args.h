#pragma once
// What the service order details dialog is opened with.

#include "data/models/restaurant/restaurant_order_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct ServiceOrderDetailsArgs {
    RestaurantOrderType orderType = RestaurantOrderType::takeout;
    std::optional<QString> countryCode;
    // The restaurant's own "city", "state", "zip" and "country", non-empty values only.
    Json regionDefaults = Json::object();
    Json initialDetails = Json::object();
    std::optional<Json> customer;
    // "Save details" or "Confirm & send".
    QString confirmLabel;
};

} // namespace kelvra
