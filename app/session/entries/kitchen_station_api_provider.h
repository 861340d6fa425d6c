#pragma once
// The kitchen station client of the session's selected store: it names that store in every
// request, so a switch of store (or of the restaurant client) gives a new client.

#include "data/api/restaurant/kitchen_station_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

extern const Provider<std::shared_ptr<KitchenStationApi>> kitchenStationApiProvider;

} // namespace kelvra
