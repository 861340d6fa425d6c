#pragma once
// Synchronisation attempts. Created with the schema so the file matches existing
// installations; no operation reads or writes it.

#include "data/local/tables/row_family.h"

namespace kelvra {

// Columns of `sync_logs`, in table order.
#define KELVRA_SYNC_LOGS_COLUMNS(X)                                                                \
    X(id, "id", Integer, NotNull, .autoIncrement())                                                \
    X(entityTable, "entity_table", Text, NotNull, )                                                \
    X(recordLocalId, "record_local_id", Text, NotNull, )                                           \
    X(recordServerId, "record_server_id", Integer, Nullable, )                                     \
    X(operation, "operation", Text, NotNull, )                                                     \
    X(status, "status", Text, NotNull, )                                                           \
    X(errorMessage, "error_message", Text, Nullable, )                                             \
    X(retryCount, "retry_count", Integer, NotNull, .def("0"))                                      \
    X(conflictData, "conflict_data", Text, Nullable, )                                             \
    X(resolutionStatus, "resolution_status", Text, Nullable, )                                     \
    X(syncedAt, "synced_at", DateTime, NotNull, .now())                                            \
    X(createdAt, "created_at", DateTime, NotNull, .now())

const TableInfo &syncLogsTable();

} // namespace kelvra
