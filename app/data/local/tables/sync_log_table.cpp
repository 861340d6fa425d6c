#include "data/local/tables/sync_log_table.h"

namespace kelvra {

const TableInfo &syncLogsTable()
{
    static const TableInfo table(QStringLiteral("sync_logs"),
                                 KELVRA_COLUMN_LIST(KELVRA_SYNC_LOGS_COLUMNS),
                                 {QStringLiteral("id")}, {}, 1);
    return table;
}

} // namespace kelvra
