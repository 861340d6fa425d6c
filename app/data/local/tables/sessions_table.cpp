#include "data/local/tables/sessions_table.h"

namespace kelvra {

const TableInfo &sessionsTable()
{
    static const TableInfo table(QStringLiteral("sessions"),
                                 KELVRA_COLUMN_LIST(KELVRA_SESSIONS_COLUMNS),
                                 {QStringLiteral("local_id")}, {}, 1);
    return table;
}

} // namespace kelvra
