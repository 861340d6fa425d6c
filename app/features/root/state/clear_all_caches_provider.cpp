#include "features/root/state/clear_all_caches_provider.h"

#include "foundation/constants/storage_keys.h"
#include "services/notification_poller.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/log.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/customers_dao.h"
#include "data/local/daos/products_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/location_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/session_repository.h"
#include "data/repositories/staff_pin_cache.h"
#include "features/cart/state/cart_provider.h"
#include "features/customers/state/customer_repository_provider.h"
#include "data/repositories/tax_repository.h"
#include "features/auth/state/location_repository_provider.h"
#include "features/notifications/state/notification_providers.h"
#include "features/register/state/product_repository_provider.h"
#include "features/auth/state/selected_location_notifier.h"
#include "features/sessions/state/session_repository_provider.h"
#include "features/cart/state/tax_provider.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"

#include <exception>
#include <vector>

namespace kelvra {

namespace {

void clearCachesLog(const char *text)
{
    qCInfo(lcClearCaches).noquote() << QStringLiteral("[ClearCaches] ") + QLatin1String(text);
}

// Started together; each is awaited, and the first failure in list order is raised once
// all have ended, so none is left running behind the caller.
QCoro::Task<> allOf(std::vector<QCoro::Task<>> tasks)
{
    std::exception_ptr firstFailure;
    for (QCoro::Task<> &task : tasks) {
        try {
            co_await std::move(task);
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

QCoro::Task<> clearAllCaches(ProviderContainer *container, LifeToken life)
{
    clearCachesLog("Starting cache clear...");

    // Only entries already built hold anything in memory; reading them here would build
    // (and start) them just to empty them.
    if (container->exists(notificationPollerProvider))
        container->read(notificationPollerProvider)->stop();

    // The catalogue copies go whether or not the repository was built this run.
    if (container->exists(productRepositoryProvider)) {
        auto clearing = container->read(productRepositoryProvider)->clearCache();
        co_await std::move(clearing);
    } else {
        auto clearing = ProductRepository::removeLocalCopies(container->read(databaseProvider));
        co_await std::move(clearing);
    }
    if (!life)
        co_return;
    // The customer repository's memory and its "customers" entry.
    if (container->exists(customerRepositoryProvider)) {
        auto clearing = container->read(customerRepositoryProvider)->clearCache();
        co_await std::move(clearing);
        if (!life)
            co_return;
    }

    if (container->exists(locationRepositoryProvider))
        container->read(locationRepositoryProvider)->clearCache();

    // The tax rules of every store, in memory and on the device; built if need be, as the
    // device's entries are there whether or not the repository is.
    {
        auto clearing = container->read(taxRepositoryProvider)->clearAllCache();
        co_await std::move(clearing);
    }
    if (!life)
        co_return;

    const auto database = container->read(databaseProvider);
    const auto storage = container->read(secureStorageProvider);
    Clock &clock = *container->read(clockProvider);
    const auto pinCache = std::make_shared<StaffPinCache>(storage, clock);
    CacheDao &cache = database->cacheDao();
    std::vector<QCoro::Task<>> removals;
    removals.push_back(database->productsDao().clearAll());
    removals.push_back(database->customersDao().clearAll());
    removals.push_back(cache.remove(cache_keys::locations));
    removals.push_back(cache.remove(cache_keys::customers));
    removals.push_back(cache.removeByPrefix(cache_keys::inventoryPrefix));
    for (const QString &key : {cache_keys::receiptSettings, cache_keys::barcodeSettings,
                               cache_keys::barcodeSettingsOverrides, cache_keys::heldOrders,
                               cache_keys::persistedCart, cache_keys::openCarts})
        removals.push_back(cache.remove(key));
    // The offline PIN cache together with its failed-attempt count.
    removals.push_back(pinCache->clear());
    co_await allOf(std::move(removals));
    if (!life)
        co_return;
    clearCachesLog("Cleared store-scoped repository and local caches");

    // The till session's memory copy and its "current_session" entry.
    if (container->exists(sessionRepositoryProvider)) {
        auto clearing = container->read(sessionRepositoryProvider)->clearCache();
        co_await std::move(clearing);
        if (!life)
            co_return;
    }

    if (container->exists(selectedLocationProvider)) {
        auto clearing = container->notifier(selectedLocationProvider)->clearLocation();
        co_await std::move(clearing);
    } else {
        co_await storage->remove(StorageKeys::selectedLocationId);
    }
    if (!life)
        co_return;
    clearCachesLog("Cleared selected location");

    // The holder writes the empty cart under "persisted_cart" again. A holder still reading
    // the saved cart is waited for, so that read cannot bring the old sale back afterwards.
    if (container->exists(cartProvider)) {
        const auto cart = container->notifier(cartProvider);
        auto reading = cart->hydrated();
        co_await std::move(reading);
        if (!life)
            co_return;
        cart->clearCart();
    }

    container->invalidateTagged(QString::fromLatin1(kStoreScopedTag));
    clearCachesLog("Invalidated all providers");
}

} // namespace

const Provider<ClearAllCaches> clearAllCachesProvider(
    [](Ref &ref) -> ClearAllCaches {
        ProviderContainer *container = &ref.container();
        const LifeToken life = ref.lifeToken();
        // Each run reads the entries current at that moment: the ones it discards are built
        // afresh afterwards.
        return [container, life]() -> QCoro::Task<> {
            if (!life)
                return []() -> QCoro::Task<> { co_return; }();
            return clearAllCaches(container, life);
        };
    },
    ProviderOptions{QStringLiteral("clearAllCachesProvider")});

} // namespace kelvra
