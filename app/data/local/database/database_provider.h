#pragma once

#include "data/local/database/app_database.h"
#include "foundation/state/provider.h"
#include "foundation/utils/key_value_store.h"

#include <memory>

namespace kelvra {

// The one local database of the run, opened by its first statement and closed when the
// container disposes it. The sign-out clear-all never discards it.
extern const Provider<std::shared_ptr<AppDatabase>> databaseProvider;

// The device's key-value cache (the database's "cache" table), as settings and preferences
// see it.
extern const Provider<std::shared_ptr<KeyValueStore>> keyValueStoreProvider;

} // namespace kelvra
