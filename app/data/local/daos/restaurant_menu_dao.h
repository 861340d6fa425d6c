#pragma once
// The device's copy of restaurant menus, their categories and items, and modifier groups (tables in
// restaurant_menu_tables.h).

namespace kelvra {

class AppDatabase;

class RestaurantMenuDao {
public:
    explicit RestaurantMenuDao(AppDatabase &database);

private:
    AppDatabase &m_database;
};

} // namespace kelvra
