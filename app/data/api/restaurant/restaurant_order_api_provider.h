#pragma once

#include "data/api/restaurant/reservation_api.h"
#include "data/api/restaurant/restaurant_order_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

extern const Provider<std::shared_ptr<RestaurantOrderApi>> restaurantOrderApiProvider;
extern const Provider<std::shared_ptr<ReservationApi>> reservationApiProvider;

} // namespace kelvra
