#include "data/local/tables/categories_table.h"

namespace kelvra {

const TableInfo &categoriesTable()
{
    static const TableInfo table(QStringLiteral("categories"),
                                 KELVRA_COLUMN_LIST(KELVRA_CATEGORIES_COLUMNS),
                                 {QStringLiteral("id")}, {}, 1);
    return table;
}

} // namespace kelvra
