#include "data/local/tables/customers_table.h"

namespace kelvra {

const TableInfo &customersTable()
{
    static const TableInfo table(QStringLiteral("customers"),
                                 KELVRA_COLUMN_LIST(KELVRA_CUSTOMERS_COLUMNS),
                                 {QStringLiteral("id")}, {{QStringLiteral("email")}}, 1);
    return table;
}

KELVRA_DEFINE_ROW_RECORD(Customer, KELVRA_CUSTOMERS_COLUMNS, customersTable)

} // namespace kelvra
