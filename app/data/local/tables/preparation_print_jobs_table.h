#pragma once
// The preparation print journal's stored form: one row per ticket print, in the order it was
// first journalled. Read and written through the preparation journal store only.

#include "data/local/tables/row_family.h"

namespace kelvra {

// Columns of `preparation_print_jobs`. `seq` (the row id: a new entry takes the highest
// plus one, with no sequence table to write) is the entry's place in the journal; a state
// change keeps it. `created_at` is in milliseconds since the epoch (none when the entry has no
// readable time), `settled` is set once the entry is neither preparing nor sending, and `data`
// is the entry's JSON text or its packed form, which may leave to the columns the members they
// hold.
#define KELVRA_PREPARATION_PRINT_JOBS_COLUMNS(X)                                                   \
    X(seq, "seq", Integer, NotNull, )                                                              \
    X(restaurantId, "restaurant_id", Text, NotNull, )                                              \
    X(jobId, "job_id", Text, NotNull, )                                                            \
    X(orderId, "order_id", Text, NotNull, )                                                        \
    X(createdAt, "created_at", Integer, Nullable, )                                                \
    X(settled, "settled", Boolean, NotNull, )                                                      \
    X(data, "data", Text, NotNull, )

const TableInfo &preparationPrintJobsTable();

} // namespace kelvra
