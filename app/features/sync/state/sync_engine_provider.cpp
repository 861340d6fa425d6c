#include "features/sync/state/sync_engine_provider.h"

#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"

#include "data/api/endpoints/customers_api.h"
#include "data/api/endpoints/session_api.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/order_repository.h"
#include "features/inventory/state/location_inventory_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/utils/clock_provider.h"
#include "services/connectivity_service.h"
#include "services/sync/sync_engine.h"
#include "services/sync/sync_status.h"
#include "session/entries/customer_repository_provider.h"
#include "session/entries/pos_receipt_service_provider.h"
#include "session/entries/transfer_monitor_repository_provider.h"
#include "session/session_context.h"

namespace kelvra {
namespace {

// The register of the signed-in session, as the e-receipt service knows it.
class ReceiptServiceRegisterContext final : public SyncRegisterContext {
public:
    explicit ReceiptServiceRegisterContext(std::shared_ptr<PosReceiptService> service)
        : m_service(std::move(service))
    {}

    bool isCurrent() const override { return m_service->isContextCurrent(); }
    bool owns(const Json &payload) const override { return m_service->owns(payload); }
    QCoro::Task<> submit(SyncQueueData row) override
    {
        auto service = m_service;
        auto delivery = service->submit(std::move(row));
        co_await std::move(delivery);
    }

private:
    std::shared_ptr<PosReceiptService> m_service;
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
        return m_container.read(sessionContextProvider).selectedStoreBackend() ==
               StoreBackend::restaurant;
    }
    std::shared_ptr<AppDatabase> database() override { return m_container.read(databaseProvider); }
    std::shared_ptr<SessionApi> sessionApi() override
    {
        return m_container.read(sessionApiProvider);
    }
    std::shared_ptr<CustomersApi> customersApi() override
    {
        return m_container.read(customersApiProvider);
    }
    std::shared_ptr<OrderApi> orderApi() override { return m_container.read(orderApiProvider); }
    std::shared_ptr<TransferMonitorApi> transferMonitorApi() override
    {
        return m_container.read(transferMonitorApiProvider);
    }
    std::shared_ptr<SyncRegisterContext> registerContext() override
    {
        auto service = m_container.read(posReceiptServiceProvider);
        if (!service)
            return nullptr;
        return std::make_shared<ReceiptServiceRegisterContext>(std::move(service));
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
    [](Ref &ref) -> std::shared_ptr<RestaurantOfflineSync> {
        return ref.watch(restaurantOfflineSalesProvider);
    },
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
