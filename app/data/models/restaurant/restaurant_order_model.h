#pragma once
// Restaurant order records. So far the order types alone: what the service profile allows.

namespace kelvra {

// The order is relied upon: lists of order types are offered in it.
enum class RestaurantOrderType {
    dineIn,
    takeout,
    delivery,
    pickup,
    driveThru,
    catering,
    bar,
    quickService,
};

} // namespace kelvra
