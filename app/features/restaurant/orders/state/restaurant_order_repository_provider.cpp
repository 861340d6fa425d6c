#include "features/restaurant/orders/state/restaurant_order_repository_provider.h"

#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "services/connectivity_service.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"

namespace kelvra {
namespace {

class RestaurantEngineDrafts final : public RestaurantOfflineDrafts {
public:
    explicit RestaurantEngineDrafts(std::shared_ptr<RestaurantOfflineSales> engine)
        : m_engine(std::move(engine))
    {}

    QCoro::Task<std::optional<Json>> draft(QString orderId) override
    {
        const auto engine = m_engine;
        auto lookup = engine->draft(std::move(orderId));
        co_return co_await std::move(lookup);
    }
    QCoro::Task<RestaurantOrderModel> openDraft(
        RestaurantOrderModel order, Json items,
        std::function<void(SqliteConnection &, const RestaurantOrderModel &)> alongside) override
    {
        const auto engine = m_engine;
        auto opening = engine->openDraft(std::move(order), std::move(items), std::move(alongside));
        co_return co_await std::move(opening);
    }
    QCoro::Task<RestaurantOrderModel> price(RestaurantOrderModel order) override
    {
        const auto engine = m_engine;
        auto pricing = engine->price(std::move(order));
        co_return co_await std::move(pricing);
    }
    QCoro::Task<> abandonDraft(RestaurantOrderModel order) override
    {
        const auto engine = m_engine;
        auto abandoning = engine->abandonDraft(std::move(order));
        co_await std::move(abandoning);
    }

private:
    std::shared_ptr<RestaurantOfflineSales> m_engine;
};

} // namespace

std::shared_ptr<RestaurantOfflineDrafts>
restaurantOfflineDraftsOf(std::shared_ptr<RestaurantOfflineSales> engine)
{
    return std::make_shared<RestaurantEngineDrafts>(std::move(engine));
}

const Provider<std::shared_ptr<RestaurantOrderRepository>> restaurantOrderRepositoryProvider(
    [](Ref &ref) {
        std::shared_ptr<ConnectivityService> connectivity = ref.watch(connectivityServiceProvider);
        return std::make_shared<RestaurantOrderRepository>(
            ref.watch(restaurantOrderApiProvider), ref.watch(databaseProvider),
            [connectivity] { return connectivity && connectivity->isOnline(); },
            restaurantOfflineDraftsOf(ref.watch(restaurantOfflineSalesProvider)),
            *ref.read(clockProvider));
    },
    ProviderOptions{QStringLiteral("restaurantOrderRepositoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// What the last refresh stored and which server lines answered device-side adds belong to
// the store's orders: whoever still holds this instance must not compare against them.
QCoro::Task<> forgetRestaurantOrderRepository(ProviderContainer *container)
{
    if (container->exists(restaurantOrderRepositoryProvider))
        container->read(restaurantOrderRepositoryProvider)->forgetMemory();
    co_return;
}

const StoreScopedForget
    kRestaurantOrderRepositoryForget(ForgetStage::repositories, 30,
                                     [](ProviderContainer *container, LifeToken) {
                                         return forgetRestaurantOrderRepository(container);
                                     });

} // namespace

} // namespace kelvra
