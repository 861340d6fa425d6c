#pragma once

#include "data/api/restaurant/reservation_api.h"
#include "data/api/restaurant/restaurant_order_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// Rebuilt with the restaurant client. The session sits above this layer, so the client names
// no restaurant of its own: its documents go to the stored selected restaurant, which the
// restaurant connection adds to every request.
extern const Provider<std::shared_ptr<RestaurantOrderApi>> restaurantOrderApiProvider;
extern const Provider<std::shared_ptr<ReservationApi>> reservationApiProvider;

} // namespace kelvra
