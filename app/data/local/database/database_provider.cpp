#include "data/local/database/database_provider.h"

#include "data/local/daos/cache_dao.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<AppDatabase>> databaseProvider(
    [](Ref &ref) {
        auto database = std::make_shared<AppDatabase>(AppDatabase::defaultPath());
        // The container ends with the window: the file finishes closing on its own.
        ref.onDispose([database] { database->closeInBackground(); });
        return database;
    },
    ProviderOptions{QStringLiteral("databaseProvider")});

const Provider<std::shared_ptr<KeyValueStore>> keyValueStoreProvider(
    [](Ref &ref) -> std::shared_ptr<KeyValueStore> {
        // Shares the database's ownership, so the cache lives as long as the database does.
        const std::shared_ptr<AppDatabase> database = ref.read(databaseProvider);
        return std::shared_ptr<KeyValueStore>(database, &database->cacheDao());
    },
    ProviderOptions{QStringLiteral("keyValueStoreProvider")});

} // namespace kelvra
