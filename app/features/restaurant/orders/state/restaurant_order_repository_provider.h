#pragma once

#include "data/repositories/restaurant/restaurant_order_repository.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

class RestaurantOfflineSales;

// The session's offline cash engine as the repository uses it.
std::shared_ptr<RestaurantOfflineDrafts>
restaurantOfflineDraftsOf(std::shared_ptr<RestaurantOfflineSales> engine);

// The order repository over the order client, the database, the connectivity test and the
// session's offline cash engine; made anew when any of them changes (a change of restaurant or
// staff member). Store-scoped: the clear-all discards it with what it remembers.
extern const Provider<std::shared_ptr<RestaurantOrderRepository>> restaurantOrderRepositoryProvider;

} // namespace kelvra
