#include "data/local/tables/catalogue_tables.h"

namespace kelvra {

const TableInfo &catalogueProductsTable()
{
    static const TableInfo table(QStringLiteral("catalogue_products"),
                                 KELVRA_COLUMN_LIST(KELVRA_CATALOGUE_PRODUCTS_COLUMNS),
                                 {QStringLiteral("seq")}, {{QStringLiteral("id")}}, 11);
    return table;
}

const TableInfo &catalogueCodesTable()
{
    static const TableInfo table(QStringLiteral("catalogue_codes"),
                                 KELVRA_COLUMN_LIST(KELVRA_CATALOGUE_CODES_COLUMNS),
                                 {QStringLiteral("code"), QStringLiteral("seq"),
                                  QStringLiteral("variant"), QStringLiteral("plu_only")},
                                 {}, 11);
    return table;
}

} // namespace kelvra
