#pragma once
// The device's copy of the selected restaurant's floor plans and tables (tables in
// restaurant_tables.h).

namespace kelvra {

class AppDatabase;

class RestaurantFloorPlanDao {
public:
    explicit RestaurantFloorPlanDao(AppDatabase &database);

private:
    AppDatabase &m_database;
};

} // namespace kelvra
