#include "data/local/tables/restaurant_order_tables.h"

namespace kelvra {

const TableInfo &restaurantOrdersTable()
{
    static const TableInfo table(QStringLiteral("restaurant_orders"),
                                 KELVRA_COLUMN_LIST(KELVRA_RESTAURANT_ORDERS_COLUMNS),
                                 {QStringLiteral("id")}, {}, 4);
    return table;
}

KELVRA_DEFINE_ROW_RECORD(RestaurantOrder, KELVRA_RESTAURANT_ORDERS_COLUMNS, restaurantOrdersTable)

KELVRA_DEFINE_CHANGE_SET(RestaurantOrdersCompanion, KELVRA_RESTAURANT_ORDERS_COLUMNS, WithRowid,
                         restaurantOrdersTable)

const TableInfo &restaurantOrderItemsTable()
{
    static const TableInfo table(QStringLiteral("restaurant_order_items"),
                                 KELVRA_COLUMN_LIST(KELVRA_RESTAURANT_ORDER_ITEMS_COLUMNS),
                                 {QStringLiteral("id")}, {}, 4);
    return table;
}

KELVRA_DEFINE_ROW_RECORD(RestaurantOrderItem, KELVRA_RESTAURANT_ORDER_ITEMS_COLUMNS,
                         restaurantOrderItemsTable)

KELVRA_DEFINE_CHANGE_SET(RestaurantOrderItemsCompanion, KELVRA_RESTAURANT_ORDER_ITEMS_COLUMNS,
                         WithRowid, restaurantOrderItemsTable)

} // namespace kelvra
