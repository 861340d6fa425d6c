#include "data/local/tables/products_table.h"

namespace kelvra {

const TableInfo &productsTable()
{
    static const TableInfo table(
        QStringLiteral("products"), KELVRA_COLUMN_LIST(KELVRA_PRODUCTS_COLUMNS),
        {QStringLiteral("id")}, {{QStringLiteral("sku")}, {QStringLiteral("barcode")}}, 1);
    return table;
}

KELVRA_DEFINE_ROW_RECORD(Product, KELVRA_PRODUCTS_COLUMNS, productsTable)

} // namespace kelvra
