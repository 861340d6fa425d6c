#pragma once
// Device copies of customers. Nothing writes or reads rows; the table is only emptied.

#include "data/local/tables/row_family.h"

namespace kelvra {

// Columns of `customers`, in table order.
#define KELVRA_CUSTOMERS_COLUMNS(X)                                                                \
    X(id, "id", Integer, NotNull, )                                                                \
    X(firstName, "first_name", Text, NotNull, .length(1, 100))                                     \
    X(lastName, "last_name", Text, Nullable, )                                                     \
    X(email, "email", Text, Nullable, )                                                            \
    X(phone, "phone", Text, Nullable, )                                                            \
    X(address1, "address1", Text, Nullable, )                                                      \
    X(address2, "address2", Text, Nullable, )                                                      \
    X(city, "city", Text, Nullable, )                                                              \
    X(state, "state", Text, Nullable, )                                                            \
    X(postalCode, "postal_code", Text, Nullable, )                                                 \
    X(country, "country", Text, Nullable, )                                                        \
    X(taxId, "tax_id", Text, Nullable, )                                                           \
    X(notes, "notes", Text, Nullable, )                                                            \
    X(loyaltyPoints, "loyalty_points", Integer, NotNull, .def("0"))                                \
    X(creditBalanceInCents, "credit_balance_in_cents", Integer, NotNull, .def("0"))                \
    X(isActive, "is_active", Boolean, NotNull, .def("1"))                                          \
    X(serverCreatedAt, "server_created_at", DateTime, Nullable, )                                  \
    X(serverUpdatedAt, "server_updated_at", DateTime, Nullable, )                                  \
    X(localCreatedAt, "local_created_at", DateTime, NotNull, .now())                               \
    X(localUpdatedAt, "local_updated_at", DateTime, NotNull, .now())                               \
    X(syncStatus, "sync_status", Text, NotNull, .def("'synced'"))

const TableInfo &customersTable();

KELVRA_DECLARE_ROW_RECORD(Customer, KELVRA_CUSTOMERS_COLUMNS)

} // namespace kelvra
