#pragma once
// Till sessions. Created with the schema so the file matches existing installations;
// no operation reads or writes it.

#include "data/local/tables/row_family.h"

namespace kelvra {

// Columns of `sessions`, in table order.
#define KELVRA_SESSIONS_COLUMNS(X)                                                                 \
    X(localId, "local_id", Text, NotNull, )                                                        \
    X(serverId, "server_id", Integer, Nullable, )                                                  \
    X(storeId, "store_id", Integer, NotNull, )                                                     \
    X(registerId, "register_id", Integer, Nullable, )                                              \
    X(openedByUserId, "opened_by_user_id", Integer, NotNull, )                                     \
    X(closedByUserId, "closed_by_user_id", Integer, Nullable, )                                    \
    X(status, "status", Text, NotNull, .def("'open'"))                                             \
    X(openingCashInCents, "opening_cash_in_cents", Integer, NotNull, .def("0"))                    \
    X(expectedCashInCents, "expected_cash_in_cents", Integer, NotNull, .def("0"))                  \
    X(actualCashInCents, "actual_cash_in_cents", Integer, Nullable, )                              \
    X(cashDifferenceInCents, "cash_difference_in_cents", Integer, Nullable, )                      \
    X(totalSalesInCents, "total_sales_in_cents", Integer, NotNull, .def("0"))                      \
    X(totalRefundsInCents, "total_refunds_in_cents", Integer, NotNull, .def("0"))                  \
    X(totalDiscountsInCents, "total_discounts_in_cents", Integer, NotNull, .def("0"))              \
    X(totalTaxInCents, "total_tax_in_cents", Integer, NotNull, .def("0"))                          \
    X(totalCardPaymentsInCents, "total_card_payments_in_cents", Integer, NotNull, .def("0"))       \
    X(totalCashPaymentsInCents, "total_cash_payments_in_cents", Integer, NotNull, .def("0"))       \
    X(transactionCount, "transaction_count", Integer, NotNull, .def("0"))                          \
    X(openedAt, "opened_at", DateTime, NotNull, .now())                                            \
    X(closedAt, "closed_at", DateTime, Nullable, )                                                 \
    X(closingNotes, "closing_notes", Text, Nullable, )                                             \
    X(serverCreatedAt, "server_created_at", DateTime, Nullable, )                                  \
    X(serverUpdatedAt, "server_updated_at", DateTime, Nullable, )                                  \
    X(localCreatedAt, "local_created_at", DateTime, NotNull, .now())                               \
    X(localUpdatedAt, "local_updated_at", DateTime, NotNull, .now())                               \
    X(syncStatus, "sync_status", Text, NotNull, .def("'pending'"))

const TableInfo &sessionsTable();

} // namespace kelvra
