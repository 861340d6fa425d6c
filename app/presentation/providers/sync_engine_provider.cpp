#include "presentation/providers/sync_engine_provider.h"

#include "core/services/connectivity_service.h"
#include "core/services/sync/sync_engine.h"
#include "core/services/sync/sync_status.h"
#include "core/state/provider_container.h"
#include "core/state/ref.h"
#include "core/utils/clock_provider.h"
#include "data/api/endpoints/customers_api.h"
#include "data/api/endpoints/session_api.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/order_repository.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/customer_repository_provider.h"
#include "presentation/providers/inventory_refresh_provider.h"

namespace kelvra {
namespace {

// The register the session names: the selected retail store, and the signed-in user and
// staff member as the actor ("user:staff").
class SessionRegisterContext final : public SyncRegisterContext {
public:
    SessionRegisterContext(ProviderContainer &container, LifeToken life)
        : m_container(container)
        , m_life(std::move(life))
        , m_storeId(storeIdOf(currentAuth()))
        , m_actor(actorOf(currentAuth()))
    {}

    bool isCurrent() const override
    {
        if (!m_life)
            return false;
        const AuthState auth = currentAuth();
        return auth.selectedStore().has_value() &&
               auth.selectedStoreBackend().value_or(StoreBackend::retail) ==
                   StoreBackend::retail &&
               storeIdOf(auth) == m_storeId && actorOf(auth) == m_actor;
    }

    bool owns(const Json &payload) const override
    {
        return isCurrent() && json::member(payload, "store_id") == Json(m_storeId.toStdString()) &&
               json::member(payload, "actor") == Json(m_actor.toStdString());
    }

    // E-receipts are sent by the receipt service once it exists; until then they wait.
    bool canSubmit() const override { return false; }
    QCoro::Task<> submit(SyncQueueData) override { co_return; }

private:
    AuthState currentAuth() const { return m_container.read(authProvider); }
    static QString storeIdOf(const AuthState &auth)
    {
        return auth.selectedStore() ? auth.selectedStore()->id() : QString();
    }
    static QString actorOf(const AuthState &auth)
    {
        return (auth.user() ? auth.user()->id() : QString()) + QLatin1Char(':') +
               (auth.staff() ? auth.staff()->id() : QString());
    }

    ProviderContainer &m_container;
    LifeToken m_life;
    QString m_storeId;
    QString m_actor;
};

class ContainerSyncEnvironment final : public SyncEngineEnvironment {
public:
    ContainerSyncEnvironment(ProviderContainer &container, LifeToken life)
        : m_container(container)
        , m_life(std::move(life))
    {}

    bool isOnline() override { return m_life && m_container.read(isOnlineProvider); }
    bool isRestaurantStore() override
    {
        return m_container.read(authProvider).selectedStoreBackend() == StoreBackend::restaurant;
    }
    std::shared_ptr<AppDatabase> database() override
    {
        return m_container.read(databaseProvider);
    }
    std::shared_ptr<SessionApi> sessionApi() override
    {
        return m_container.read(sessionApiProvider);
    }
    std::shared_ptr<CustomersApi> customersApi() override
    {
        return m_container.read(customersApiProvider);
    }
    std::shared_ptr<OrderApi> orderApi() override { return m_container.read(orderApiProvider); }
    std::shared_ptr<SyncRegisterContext> registerContext() override
    {
        const AuthState auth = m_container.read(authProvider);
        if (!auth.selectedStore())
            return nullptr;
        return std::make_shared<SessionRegisterContext>(m_container, m_life);
    }
    std::shared_ptr<RestaurantOfflineSync> restaurantSync() override
    {
        return m_container.read(restaurantOfflineSyncProvider);
    }
    QCoro::Task<> customerSynchronised(QString localId, QString serverId) override
    {
        auto repository = m_container.read(customerRepositoryProvider);
        auto rename = repository->replaceOfflineId(localId, serverId);
        co_await std::move(rename);
    }
    QCoro::Task<> refreshInventory() override
    {
        auto refresh = m_container.read(refreshInventoryProvider);
        auto running = refresh();
        co_await std::move(running);
    }
    std::shared_ptr<SyncStatusNotifier> status() override
    {
        return m_container.notifier(syncStatusProvider);
    }
    ConnectivityListening listenConnectivity(ConnectivityService::Listener listener) override
    {
        return m_container.read(connectivityServiceProvider)->statusStream(std::move(listener));
    }

private:
    ProviderContainer &m_container;
    LifeToken m_life;
};

} // namespace

const Provider<std::shared_ptr<RestaurantOfflineSync>> restaurantOfflineSyncProvider(
    [](Ref &) -> std::shared_ptr<RestaurantOfflineSync> { return nullptr; },
    ProviderOptions{QStringLiteral("restaurantOfflineSyncProvider")});

const Provider<std::shared_ptr<SyncEngine>> syncEngineProvider(
    [](Ref &ref) {
        auto environment =
            std::make_shared<ContainerSyncEnvironment>(ref.container(), ref.lifeToken());
        auto engine = std::make_shared<SyncEngine>(environment, *ref.read(clockProvider));
        ref.onDispose([engine] { engine->dispose(); });
        return engine;
    },
    ProviderOptions{QStringLiteral("syncEngineProvider")});

const Provider<std::function<QCoro::Task<>()>> triggerSyncProvider(
    [](Ref &ref) -> std::function<QCoro::Task<>()> {
        auto engine = ref.watch(syncEngineProvider);
        return [engine]() -> QCoro::Task<> {
            auto run = engine->syncNow();
            co_await std::move(run);
        };
    },
    ProviderOptions{QStringLiteral("triggerSyncProvider")});

} // namespace kelvra
