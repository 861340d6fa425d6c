#include "data/local/database/database_provider.h"

#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<AppDatabase>> databaseProvider(
    [](Ref &ref) {
        auto database = std::make_shared<AppDatabase>(AppDatabase::defaultPath());
        ref.onDispose([database] { database->close(); });
        return database;
    },
    ProviderOptions{QStringLiteral("databaseProvider")});

} // namespace kelvra
