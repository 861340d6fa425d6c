#pragma once

#include "data/api/restaurant/hotel_room_charge_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// Hotel calls over the restaurant client; made again when the client is replaced.
extern const Provider<std::shared_ptr<HotelRoomChargeApi>> hotelRoomChargeApiProvider;

} // namespace kelvra
