#include "data/local/tables/cache_table.h"

namespace kelvra {

const TableInfo &cacheEntriesTable()
{
    static const TableInfo table(QStringLiteral("cache_entries"),
                                 KELVRA_COLUMN_LIST(KELVRA_CACHE_ENTRIES_COLUMNS),
                                 {QStringLiteral("key")}, {}, 3);
    return table;
}

KELVRA_DEFINE_ROW_RECORD(CacheEntry, KELVRA_CACHE_ENTRIES_COLUMNS, cacheEntriesTable)

KELVRA_DEFINE_CHANGE_SET(CacheEntriesCompanion, KELVRA_CACHE_ENTRIES_COLUMNS, WithRowid,
                         cacheEntriesTable)

} // namespace kelvra
