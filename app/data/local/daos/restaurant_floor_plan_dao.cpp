#include "data/local/daos/restaurant_floor_plan_dao.h"

#include "data/local/database/app_database.h"

namespace kelvra {

RestaurantFloorPlanDao::RestaurantFloorPlanDao(AppDatabase &database)
    : m_database(database)
{}

} // namespace kelvra
