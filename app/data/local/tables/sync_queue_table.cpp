#include "data/local/tables/sync_queue_table.h"

namespace kelvra {

const TableInfo &syncQueueTable()
{
    static const TableInfo table(QStringLiteral("sync_queue"),
                                 KELVRA_COLUMN_LIST(KELVRA_SYNC_QUEUE_COLUMNS),
                                 {QStringLiteral("id")}, {}, 2);
    return table;
}

KELVRA_DEFINE_ROW_RECORD(SyncQueueData, KELVRA_SYNC_QUEUE_COLUMNS, syncQueueTable)

KELVRA_DEFINE_CHANGE_SET(SyncQueueCompanion, KELVRA_SYNC_QUEUE_COLUMNS, NoRowid, syncQueueTable)

SyncQueueCompanion SyncQueueCompanion::insert(QString entityType, QString entityLocalId,
                                              QString operation, QString payload)
{
    SyncQueueCompanion changes;
    changes.entityType = std::move(entityType);
    changes.entityLocalId = std::move(entityLocalId);
    changes.operation = std::move(operation);
    changes.payload = std::move(payload);
    return changes;
}

} // namespace kelvra
