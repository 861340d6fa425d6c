#include "data/local/daos/restaurant_menu_dao.h"

#include "data/local/database/app_database.h"

namespace kelvra {

RestaurantMenuDao::RestaurantMenuDao(AppDatabase &database)
    : m_database(database)
{}

} // namespace kelvra
