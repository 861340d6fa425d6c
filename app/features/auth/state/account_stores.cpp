// The account's stores across both backends: the retail stores joined with the restaurants the
// account's token exchanges for.

#include "features/auth/state/account_stores.h"

#include "features/auth/state/auth_flow_host.h"
#include "features/auth/state/auth_notifier_shared.h"

#include "data/repositories/platform_repository.h"
#include "data/repositories/restaurant_platform_repository.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/log.h"
#include "storage/secure_storage_provider.h"

namespace kelvra {

AccountStores::AccountStores(AuthFlowHost &host)
    : m_host(host)
{}

QCoro::Task<> AccountStores::refreshPlatformStores()
{
    m_host.requireCollaborators();
    const LifeToken alive = m_host.lifeToken();
    const auto platform = m_host.platformRepository();
    try {
        auto load = platform->getCurrentUser();
        const PlatformUser user = co_await std::move(load);
        if (!alive)
            co_return;
        auto fanOut = fanOutRestaurantLoad(user.stores());
        const RestaurantFanOut joined = co_await std::move(fanOut);
        if (!alive)
            co_return;
        m_host.update([&](AuthState::Fields &f) {
            if (f.status == AuthStatus::initial)
                f.status = AuthStatus::authenticated;
            f.platformUser = user;
            f.platformStores = user.stores();
            f.restaurantStores = auth_steps::restaurantEntries(joined.stores);
            f.unifiedStores = joined.stores;
        });
    } catch (...) {
        qCWarning(lcAuth).noquote()
            << QStringLiteral("[Auth] Failed to refresh platform stores: ") +
                   describe(std::current_exception());
    }
}

void AccountStores::appendRestaurantStore(UnifiedStore store)
{
    if (store.backend() != StoreBackend::restaurant)
        return;
    m_host.update([&](AuthState::Fields &f) {
        QList<UnifiedStore> restaurants;
        for (const UnifiedStore &entry : f.restaurantStores) {
            if (entry.id() != store.id())
                restaurants << entry;
        }
        restaurants << store;
        QList<UnifiedStore> unified;
        for (const UnifiedStore &entry : f.unifiedStores) {
            if (entry.backend() != StoreBackend::restaurant || entry.id() != store.id())
                unified << entry;
        }
        unified << store;
        f.restaurantStores = restaurants;
        f.unifiedStores = unified;
    });
}

QCoro::Task<AccountStores::RestaurantFanOut>
AccountStores::fanOutRestaurantLoad(QList<PlatformStore> platformStores)
{
    // Everything it needs is taken now: it may finish after the holder is gone.
    const auto storage = m_host.container().read(secureStorageProvider);
    const auto restaurants = m_host.restaurantPlatformRepository();

    RestaurantFanOut joined;
    for (const PlatformStore &store : platformStores)
        joined.stores << UnifiedStore::fromPlatformStore(store);
    try {
        const std::optional<QString> accessToken =
            co_await storage->read(StorageKeys::kelvraAccessToken);
        if (accessToken && !accessToken->isEmpty()) {
            auto exchange = restaurants->exchangeAndLoad(*accessToken);
            const std::optional<RestaurantExchangeResult> result = co_await std::move(exchange);
            if (result) {
                joined.stores += result->restaurants;
                joined.profileIncomplete = result->profileIncomplete;
            }
        }
    } catch (...) {
        qCWarning(lcAuth).noquote() << QStringLiteral("[Auth] restaurant fan-out failed: ") +
                                           describe(std::current_exception());
    }
    co_return joined;
}

} // namespace kelvra
