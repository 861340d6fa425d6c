#pragma once
// The outbox: server writes waiting for a connection.

#include "data/local/tables/row_family.h"

namespace kelvra {

// Columns of `sync_queue`, in table order.
#define KELVRA_SYNC_QUEUE_COLUMNS(X)                                                               \
    X(id, "id", Integer, NotNull, .autoIncrement())                                                \
    X(entityType, "entity_type", Text, NotNull, )                                                  \
    X(entityLocalId, "entity_local_id", Text, NotNull, )                                           \
    X(operation, "operation", Text, NotNull, )                                                     \
    X(payload, "payload", Text, NotNull, )                                                         \
    X(priority, "priority", Integer, NotNull, .def("0"))                                           \
    X(attempts, "attempts", Integer, NotNull, .def("0"))                                           \
    X(maxAttempts, "max_attempts", Integer, NotNull, .def("5"))                                    \
    X(status, "status", Text, NotNull, .def("'pending'"))                                          \
    X(lastError, "last_error", Text, Nullable, )                                                   \
    X(createdAt, "created_at", DateTime, NotNull, .now())                                          \
    X(lastAttemptAt, "last_attempt_at", DateTime, Nullable, )                                      \
    X(completedAt, "completed_at", DateTime, Nullable, )

const TableInfo &syncQueueTable();

KELVRA_DECLARE_ROW_RECORD(SyncQueueData, KELVRA_SYNC_QUEUE_COLUMNS)

KELVRA_DECLARE_CHANGE_SET(
    SyncQueueCompanion, KELVRA_SYNC_QUEUE_COLUMNS, NoRowid,
    /* The insert form: the required fields as plain values, every other absent. */
    static SyncQueueCompanion insert(QString entityType, QString entityLocalId, QString operation,
                                     QString payload);)

} // namespace kelvra
