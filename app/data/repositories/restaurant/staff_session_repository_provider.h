#pragma once

#include "foundation/state/provider.h"
#include "data/repositories/restaurant/staff_session_repository.h"

#include <memory>

namespace kelvra {

extern const Provider<std::shared_ptr<RestaurantStaffSessionRepository>>
    restaurantStaffSessionRepositoryProvider;

} // namespace kelvra
