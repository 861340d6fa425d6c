#include "data/local/tables/preparation_print_jobs_table.h"

namespace kelvra {

const TableInfo &preparationPrintJobsTable()
{
    static const TableInfo table(QStringLiteral("preparation_print_jobs"),
                                 KELVRA_COLUMN_LIST(KELVRA_PREPARATION_PRINT_JOBS_COLUMNS),
                                 {QStringLiteral("seq")}, {}, 13);
    return table;
}

} // namespace kelvra
