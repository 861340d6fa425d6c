#include "data/local/daos/restaurant_order_dao.h"

#include "data/local/database/app_database.h"

namespace kelvra {

RestaurantOrderDao::RestaurantOrderDao(AppDatabase &database)
    : m_database(database)
{}

} // namespace kelvra
