#pragma once
// Retail sales recorded while offline, money in integer cents.

#include "data/local/tables/row_family.h"

namespace kelvra {

// Columns of `orders`, in table order.
#define KELVRA_ORDERS_COLUMNS(X)                                                                   \
    X(localId, "local_id", Text, NotNull, )                                                        \
    X(serverId, "server_id", Integer, Nullable, )                                                  \
    X(orderNumber, "order_number", Text, NotNull, )                                                \
    X(sessionId, "session_id", Text, NotNull, )                                                    \
    X(customerId, "customer_id", Integer, Nullable, )                                              \
    X(status, "status", Text, NotNull, .def("'draft'"))                                            \
    X(subtotalInCents, "subtotal_in_cents", Integer, NotNull, .def("0"))                           \
    X(taxAmountInCents, "tax_amount_in_cents", Integer, NotNull, .def("0"))                        \
    X(discountAmountInCents, "discount_amount_in_cents", Integer, NotNull, .def("0"))              \
    X(discountType, "discount_type", Text, Nullable, )                                             \
    X(discountValue, "discount_value", Real, Nullable, )                                           \
    X(totalInCents, "total_in_cents", Integer, NotNull, .def("0"))                                 \
    X(paidAmountInCents, "paid_amount_in_cents", Integer, NotNull, .def("0"))                      \
    X(changeAmountInCents, "change_amount_in_cents", Integer, NotNull, .def("0"))                  \
    X(paymentMethod, "payment_method", Text, Nullable, )                                           \
    X(notes, "notes", Text, Nullable, )                                                            \
    X(staffUserId, "staff_user_id", Integer, Nullable, )                                           \
    X(orderDate, "order_date", DateTime, NotNull, .now())                                          \
    X(completedAt, "completed_at", DateTime, Nullable, )                                           \
    X(voidedAt, "voided_at", DateTime, Nullable, )                                                 \
    X(voidReason, "void_reason", Text, Nullable, )                                                 \
    X(serverCreatedAt, "server_created_at", DateTime, Nullable, )                                  \
    X(serverUpdatedAt, "server_updated_at", DateTime, Nullable, )                                  \
    X(localCreatedAt, "local_created_at", DateTime, NotNull, .now())                               \
    X(localUpdatedAt, "local_updated_at", DateTime, NotNull, .now())                               \
    X(syncStatus, "sync_status", Text, NotNull, .def("'pending'"))

const TableInfo &ordersTable();

KELVRA_DECLARE_ROW_RECORD(Order, KELVRA_ORDERS_COLUMNS)

KELVRA_DECLARE_CHANGE_SET(
    OrdersCompanion, KELVRA_ORDERS_COLUMNS, WithRowid,
    /* The insert form: the required fields as plain values, every other absent. */
    static OrdersCompanion insert(QString localId, QString orderNumber, QString sessionId);)

} // namespace kelvra
