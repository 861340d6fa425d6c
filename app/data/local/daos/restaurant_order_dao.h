#pragma once
// The device's copy of restaurant orders and their lines, with the pending-sync mark (tables in
// restaurant_order_tables.h).

namespace kelvra {

class AppDatabase;

class RestaurantOrderDao {
public:
    explicit RestaurantOrderDao(AppDatabase &database);

private:
    AppDatabase &m_database;
};

} // namespace kelvra
