#include "data/local/tables/restaurant_tables.h"

namespace kelvra {

const TableInfo &restaurantFloorPlansTable()
{
    static const TableInfo table(QStringLiteral("restaurant_floor_plans"),
                                 KELVRA_COLUMN_LIST(KELVRA_RESTAURANT_FLOOR_PLANS_COLUMNS),
                                 {QStringLiteral("id")}, {}, 4);
    return table;
}

KELVRA_DEFINE_ROW_RECORD(RestaurantFloorPlan, KELVRA_RESTAURANT_FLOOR_PLANS_COLUMNS,
                         restaurantFloorPlansTable)

KELVRA_DEFINE_CHANGE_SET(RestaurantFloorPlansCompanion, KELVRA_RESTAURANT_FLOOR_PLANS_COLUMNS,
                         WithRowid, restaurantFloorPlansTable)

const TableInfo &restaurantTablesTable()
{
    static const TableInfo table(QStringLiteral("restaurant_tables"),
                                 KELVRA_COLUMN_LIST(KELVRA_RESTAURANT_TABLES_COLUMNS),
                                 {QStringLiteral("id")}, {}, 4);
    return table;
}

KELVRA_DEFINE_ROW_RECORD(RestaurantTable, KELVRA_RESTAURANT_TABLES_COLUMNS, restaurantTablesTable)

KELVRA_DEFINE_CHANGE_SET(RestaurantTablesCompanion, KELVRA_RESTAURANT_TABLES_COLUMNS, WithRowid,
                         restaurantTablesTable)

} // namespace kelvra
