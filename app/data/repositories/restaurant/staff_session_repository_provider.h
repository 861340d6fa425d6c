#pragma once

#include "data/repositories/restaurant/staff_session_repository.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

extern const Provider<std::shared_ptr<RestaurantStaffSessionRepository>>
    restaurantStaffSessionRepositoryProvider;

} // namespace kelvra
