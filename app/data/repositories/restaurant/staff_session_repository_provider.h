#pragma once

#include "core/state/provider.h"
#include "data/repositories/restaurant/staff_session_repository.h"

#include <memory>

namespace kelvra {

extern const Provider<std::shared_ptr<RestaurantStaffSessionRepository>>
    restaurantStaffSessionRepositoryProvider;

} // namespace kelvra
