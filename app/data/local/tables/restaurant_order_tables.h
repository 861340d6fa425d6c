#pragma once
// The local copy of restaurant orders and their lines, amounts as reals.

#include "data/local/tables/row_family.h"

namespace kelvra {

// Columns of `restaurant_orders`, in table order.
#define KELVRA_RESTAURANT_ORDERS_COLUMNS(X)                                                        \
    X(id, "id", Text, NotNull, )                                                                   \
    X(serverId, "server_id", Text, Nullable, )                                                     \
    X(storeId, "store_id", Text, NotNull, )                                                        \
    X(orderNumber, "order_number", Text, Nullable, )                                               \
    X(floorPlanId, "floor_plan_id", Text, Nullable, )                                              \
    X(tableId, "table_id", Text, Nullable, )                                                       \
    X(tableDisplayName, "table_display_name", Text, Nullable, .jsonKey("table_name"))              \
    X(orderType, "order_type", Text, NotNull, .def("'dine_in'"))                                   \
    X(status, "status", Text, NotNull, .def("'pending'"))                                          \
    X(guestCount, "guest_count", Integer, Nullable, )                                              \
    X(guestNamesJson, "guest_names_json", Text, Nullable, )                                        \
    X(serverStaffId, "server_staff_id", Text, Nullable, .jsonKey("server_id"))                     \
    X(serverName, "server_name", Text, Nullable, )                                                 \
    X(customerId, "customer_id", Text, Nullable, )                                                 \
    X(customerName, "customer_name", Text, Nullable, )                                             \
    X(customerPhone, "customer_phone", Text, Nullable, .since(5))                                  \
    X(customerEmail, "customer_email", Text, Nullable, .since(5))                                  \
    X(guestName, "guest_name", Text, Nullable, .since(6))                                          \
    X(guestPhone, "guest_phone", Text, Nullable, .since(6))                                        \
    X(guestEmail, "guest_email", Text, Nullable, .since(6))                                        \
    X(scheduledAt, "scheduled_at", DateTime, Nullable, .since(6))                                  \
    X(deliveryAddressJson, "delivery_address_json", Text, Nullable, .since(6))                     \
    X(deliveryInstructions, "delivery_instructions", Text, Nullable, .since(6))                    \
    X(deliveryFee, "delivery_fee", Real, NotNull, .def("0.0").since(6))                            \
    X(itemsJson, "items_json", Text, NotNull, )                                                    \
    X(subtotal, "subtotal", Real, NotNull, .def("0.0"))                                            \
    X(tax, "tax", Real, NotNull, .def("0.0"))                                                      \
    X(serviceCharge, "service_charge", Real, NotNull, .def("0.0"))                                 \
    X(pricingDisplayJson, "pricing_display_json", Text, Nullable, .since(7))                       \
    X(tipAmount, "tip_amount", Real, NotNull, .def("0.0"))                                         \
    X(discountAmount, "discount_amount", Real, NotNull, .def("0.0"))                               \
    X(discountReason, "discount_reason", Text, Nullable, )                                         \
    X(total, "total", Real, NotNull, .def("0.0"))                                                  \
    X(paidAmount, "paid_amount", Real, NotNull, .def("0.0"))                                       \
    X(paymentsJson, "payments_json", Text, Nullable, )                                             \
    X(notes, "notes", Text, Nullable, )                                                            \
    X(kitchenNotes, "kitchen_notes", Text, Nullable, )                                             \
    X(needsSync, "needs_sync", Boolean, NotNull, .def("1"))                                        \
    X(createdAt, "created_at", DateTime, NotNull, .now())                                          \
    X(updatedAt, "updated_at", DateTime, NotNull, .now())                                          \
    X(sentAt, "sent_at", DateTime, Nullable, )                                                     \
    X(completedAt, "completed_at", DateTime, Nullable, )                                           \
    X(syncedAt, "synced_at", DateTime, Nullable, )

const TableInfo &restaurantOrdersTable();

KELVRA_DECLARE_ROW_RECORD(RestaurantOrder, KELVRA_RESTAURANT_ORDERS_COLUMNS)

KELVRA_DECLARE_CHANGE_SET(RestaurantOrdersCompanion, KELVRA_RESTAURANT_ORDERS_COLUMNS, WithRowid)

// Columns of `restaurant_order_items`, in table order.
#define KELVRA_RESTAURANT_ORDER_ITEMS_COLUMNS(X)                                                   \
    X(id, "id", Text, NotNull, )                                                                   \
    X(orderId, "order_id", Text, NotNull, )                                                        \
    X(menuItemId, "menu_item_id", Text, NotNull, )                                                 \
    X(menuItemName, "menu_item_name", Text, NotNull, )                                             \
    X(quantity, "quantity", Integer, NotNull, .def("1"))                                           \
    X(unitPrice, "unit_price", Real, NotNull, )                                                    \
    X(totalPrice, "total_price", Real, NotNull, )                                                  \
    X(modifiersJson, "modifiers_json", Text, Nullable, )                                           \
    X(courseType, "course_type", Text, Nullable, )                                                 \
    X(seatNumber, "seat_number", Integer, Nullable, )                                              \
    X(status, "status", Text, NotNull, .def("'pending'"))                                          \
    X(notes, "notes", Text, Nullable, )                                                            \
    X(prepStationId, "prep_station_id", Text, Nullable, )                                          \
    X(requiresKitchen, "requires_kitchen", Boolean, NotNull, .def("1").since(9))                   \
    X(isFired, "is_fired", Boolean, NotNull, .def("0"))                                            \
    X(firedAt, "fired_at", DateTime, Nullable, )                                                   \
    X(readyAt, "ready_at", DateTime, Nullable, )                                                   \
    X(isVoided, "is_voided", Boolean, NotNull, .def("0"))                                          \
    X(voidReason, "void_reason", Text, Nullable, )                                                 \
    X(createdAt, "created_at", DateTime, NotNull, .now())                                          \
    X(updatedAt, "updated_at", DateTime, NotNull, .now())                                          \
    X(courseId, "course_id", Text, Nullable, .since(12))                                           \
    X(courseName, "course_name", Text, Nullable, .since(12))                                       \
    X(courseStatus, "course_status", Text, NotNull, .def("'pending'").since(12))

const TableInfo &restaurantOrderItemsTable();

KELVRA_DECLARE_ROW_RECORD(RestaurantOrderItem, KELVRA_RESTAURANT_ORDER_ITEMS_COLUMNS)

KELVRA_DECLARE_CHANGE_SET(RestaurantOrderItemsCompanion, KELVRA_RESTAURANT_ORDER_ITEMS_COLUMNS,
                          WithRowid)

} // namespace kelvra
