#include "data/local/cache_forget_steps.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "foundation/state/provider_container.h"

#include <memory>
#include <utility>

namespace kelvra {

namespace {

// The database is held until the removal has ended.
QCoro::Task<> removeForgottenCacheEntry(std::shared_ptr<AppDatabase> database, QString key)
{
    auto removing = database->cacheDao().remove(std::move(key));
    co_await std::move(removing);
}

QCoro::Task<> removeForgottenCachePrefix(std::shared_ptr<AppDatabase> database, QString prefix)
{
    auto removing = database->cacheDao().removeByPrefix(std::move(prefix));
    co_await std::move(removing);
}

} // namespace

ForgetStep forgetCacheEntry(QString key)
{
    return [key = std::move(key)](ProviderContainer *container, LifeToken) {
        return removeForgottenCacheEntry(container->read(databaseProvider), key);
    };
}

ForgetStep forgetCacheEntriesByPrefix(QString prefix)
{
    return [prefix = std::move(prefix)](ProviderContainer *container, LifeToken) {
        return removeForgottenCachePrefix(container->read(databaseProvider), prefix);
    };
}

} // namespace kelvra
