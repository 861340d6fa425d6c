#include "features/register/state/offline_preload_provider.h"

#include "data/repositories/customer_repository.h"
#include "data/repositories/location_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/tax_repository.h"
#include "features/cart/state/tax_provider.h"
#include "features/inventory/state/location_inventory_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/utils/clock_provider.h"
#include "services/connectivity_service.h"
#include "session/entries/customer_repository_provider.h"
#include "session/entries/location_repository_provider.h"
#include "session/entries/product_repository_provider.h"
#include "session/selected_location_notifier.h"

#include <stdexcept>

namespace kelvra {
namespace {

constexpr int kOfflinePreloadCustomersPerPage = 100;

// Each call reads its repository from the container when it runs.
class ContainerPreloadSources final : public OfflinePreloadSources {
public:
    ContainerPreloadSources(ProviderContainer &container, LifeToken life)
        : m_container(container)
        , m_life(std::move(life))
    {}

    bool isOnline() override { return m_life && m_container.read(isOnlineProvider); }

    QCoro::Task<CatalogueLoadResult> preloadProducts(bool evenIfRecent) override
    {
        ProviderContainer &container = containerOrThrow();
        auto repository = container.read(productRepositoryProvider);
        const std::optional<QDateTime> &listed = repository->lastFullListingAt();
        const auto age = std::chrono::milliseconds(
            listed ? listed->msecsTo(container.read(clockProvider)->now()) : 0);
        CatalogueLoadResult result;
        // The download holds every location's products, so only its age counts here.
        if (evenIfRecent || !listed || age >= kOfflineCatalogueRefreshEvery) {
            const CatalogueListingOutcome outcome = co_await repository->preloadProducts();
            result.unreadable = outcome.unreadable;
            result.cutShort = outcome.cutShort;
        }
        result.productCount = std::int64_t(co_await repository->getCachedProductCount());
        co_return result;
    }

    QCoro::Task<> reloadCollections() override
    {
        auto repository = containerOrThrow().read(productRepositoryProvider);
        co_await repository->getCollections(true);
    }

    QCoro::Task<std::int64_t> loadCustomers() override
    {
        auto repository = containerOrThrow().read(customerRepositoryProvider);
        const CustomerListResult page =
            co_await repository->getCustomers(1, kOfflinePreloadCustomersPerPage);
        co_return std::int64_t(page.customers.size());
    }

    QCoro::Task<std::optional<QString>> reloadLocations() override
    {
        ProviderContainer &container = containerOrThrow();
        auto repository = container.read(locationRepositoryProvider);
        const LifeToken life = m_life;
        const QList<LocationModel> locations = co_await repository->getLocations(true);
        if (!life)
            co_return std::nullopt;
        if (std::optional<QString> selected = container.read(selectedLocationIdProvider))
            co_return selected;
        if (locations.isEmpty())
            co_return std::nullopt;
        co_return locations.front().id();
    }

    QCoro::Task<> reloadStock(QString locationId) override
    {
        ProviderContainer &container = containerOrThrow();
        auto repository = container.read(locationRepositoryProvider);
        const LifeToken life = m_life;
        // A copy served after a failed request is not a fresh load.
        co_await repository->getInventoryLevels(locationId, true, false);
        if (life)
            container.invalidate(locationInventoryProvider);
    }

    QCoro::Task<> reloadTaxConfiguration() override
    {
        ProviderContainer &container = containerOrThrow();
        auto repository = container.read(taxRepositoryProvider);
        const LifeToken life = m_life;
        co_await repository->getTaxConfiguration(true);
        // Readers holding the defaults of a failed read take the store's rules now; the others
        // are served the same copy from memory.
        if (life) {
            container.invalidate(taxConfigurationProvider);
            container.invalidate(taxConfigNotifierProvider);
        }
    }

private:
    ProviderContainer &containerOrThrow()
    {
        if (!m_life)
            throw std::runtime_error("The application is closing");
        return m_container;
    }

    ProviderContainer &m_container;
    LifeToken m_life;
};

} // namespace

const NotifierProvider<OfflinePreloadNotifier> offlinePreloadProvider(
    [](Ref &ref) {
        return std::make_shared<OfflinePreloadNotifier>(
            std::make_shared<ContainerPreloadSources>(ref.container(), ref.lifeToken()),
            *ref.read(clockProvider));
    },
    ProviderOptions{QStringLiteral("offlinePreloadProvider")});

const Provider<std::function<QCoro::Task<>()>> triggerPreloadProvider(
    [](Ref &ref) -> std::function<QCoro::Task<>()> {
        ProviderContainer *container = &ref.container();
        const LifeToken life = ref.lifeToken();
        return [container, life]() -> QCoro::Task<> {
            if (!life)
                co_return;
            auto preload = container->notifier(offlinePreloadProvider);
            co_await preload->preloadAllData();
        };
    },
    ProviderOptions{QStringLiteral("triggerPreloadProvider")});

} // namespace kelvra
