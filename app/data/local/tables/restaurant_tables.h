#pragma once
// The local copy of restaurant floor plans and their dining tables.

#include "data/local/tables/row_family.h"

namespace kelvra {

// Columns of `restaurant_floor_plans`, in table order.
#define KELVRA_RESTAURANT_FLOOR_PLANS_COLUMNS(X)                                                   \
    X(id, "id", Text, NotNull, )                                                                   \
    X(storeId, "store_id", Text, NotNull, )                                                        \
    X(name, "name", Text, NotNull, )                                                               \
    X(isDefault, "is_default", Boolean, NotNull, .def("0"))                                        \
    X(isActive, "is_active", Boolean, NotNull, .def("1"))                                          \
    X(layoutJson, "layout_json", Text, Nullable, )                                                 \
    X(sectionsJson, "sections_json", Text, Nullable, )                                             \
    X(sortOrder, "sort_order", Integer, NotNull, .def("0"))                                        \
    X(createdAt, "created_at", DateTime, Nullable, )                                               \
    X(updatedAt, "updated_at", DateTime, Nullable, )                                               \
    X(syncedAt, "synced_at", DateTime, NotNull, .now())

const TableInfo &restaurantFloorPlansTable();

KELVRA_DECLARE_ROW_RECORD(RestaurantFloorPlan, KELVRA_RESTAURANT_FLOOR_PLANS_COLUMNS)

KELVRA_DECLARE_CHANGE_SET(RestaurantFloorPlansCompanion, KELVRA_RESTAURANT_FLOOR_PLANS_COLUMNS,
                          WithRowid)

// Columns of `restaurant_tables`, in table order.
#define KELVRA_RESTAURANT_TABLES_COLUMNS(X)                                                        \
    X(id, "id", Text, NotNull, )                                                                   \
    X(floorPlanId, "floor_plan_id", Text, NotNull, )                                               \
    X(sectionId, "section_id", Text, Nullable, )                                                   \
    X(name, "name", Text, NotNull, )                                                               \
    X(seats, "seats", Integer, NotNull, .def("4"))                                                 \
    X(minSeats, "min_seats", Integer, NotNull, .def("0"))                                          \
    X(maxSeats, "max_seats", Integer, NotNull, .def("0"))                                          \
    X(shape, "shape", Text, NotNull, .def("'square'"))                                             \
    X(status, "status", Text, NotNull, .def("'available'"))                                        \
    X(positionJson, "position_json", Text, Nullable, )                                             \
    X(currentOrderId, "current_order_id", Text, Nullable, )                                        \
    X(currentServerId, "current_server_id", Text, Nullable, )                                      \
    X(serverName, "server_name", Text, Nullable, )                                                 \
    X(guestCount, "guest_count", Integer, Nullable, )                                              \
    X(seatedAt, "seated_at", DateTime, Nullable, )                                                 \
    X(currentTotal, "current_total", Real, Nullable, )                                             \
    X(isActive, "is_active", Boolean, NotNull, .def("1"))                                          \
    X(isReservable, "is_reservable", Boolean, NotNull, .def("1").since(8))                         \
    X(isCombined, "is_combined", Boolean, NotNull, .def("0"))                                      \
    X(combinedTableIdsJson, "combined_table_ids_json", Text, Nullable, )                           \
    X(reservationId, "reservation_id", Text, Nullable, )                                           \
    X(createdAt, "created_at", DateTime, Nullable, )                                               \
    X(updatedAt, "updated_at", DateTime, Nullable, )                                               \
    X(syncedAt, "synced_at", DateTime, NotNull, .now())                                            \
    X(recordJson, "record_json", Text, Nullable, .since(12))

const TableInfo &restaurantTablesTable();

KELVRA_DECLARE_ROW_RECORD(RestaurantTable, KELVRA_RESTAURANT_TABLES_COLUMNS)

KELVRA_DECLARE_CHANGE_SET(RestaurantTablesCompanion, KELVRA_RESTAURANT_TABLES_COLUMNS, WithRowid)

} // namespace kelvra
