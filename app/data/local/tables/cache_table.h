#pragma once
// The persistent key-value cache.

#include "data/local/tables/row_family.h"

namespace kelvra {

// Columns of `cache_entries`, in table order.
#define KELVRA_CACHE_ENTRIES_COLUMNS(X)                                                            \
    X(key, "key", Text, NotNull, )                                                                 \
    X(data, "data", Text, NotNull, )                                                               \
    X(updatedAt, "updated_at", DateTime, NotNull, .now())                                          \
    X(expiresAt, "expires_at", DateTime, Nullable, )

const TableInfo &cacheEntriesTable();

KELVRA_DECLARE_ROW_RECORD(CacheEntry, KELVRA_CACHE_ENTRIES_COLUMNS)

KELVRA_DECLARE_CHANGE_SET(CacheEntriesCompanion, KELVRA_CACHE_ENTRIES_COLUMNS, WithRowid)

} // namespace kelvra
