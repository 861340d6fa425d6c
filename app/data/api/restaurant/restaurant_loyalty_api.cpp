#include "data/api/restaurant/restaurant_loyalty_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QCoro::Task<Json> read(std::shared_ptr<ApiClient> client, QString path)
{
    auto request = client->get(std::move(path));
    const HttpResponse response = co_await std::move(request);
    co_return json::objectOrEmpty(response.body);
}

QCoro::Task<Json> write(std::shared_ptr<ApiClient> client, QString path, Json fields)
{
    auto request = client->post(std::move(path), std::move(fields));
    const HttpResponse response = co_await std::move(request);
    co_return json::objectOrEmpty(response.body);
}

} // namespace

RestaurantLoyaltyApi::RestaurantLoyaltyApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> RestaurantLoyaltyApi::stats()
{
    return read(m_client, u"/api/v1/loyalty/stats"_s);
}

QCoro::Task<Json> RestaurantLoyaltyApi::listRewards()
{
    return read(m_client, u"/api/v1/loyalty/rewards"_s);
}

QCoro::Task<Json> RestaurantLoyaltyApi::listTiers()
{
    return read(m_client, u"/api/v1/loyalty/tiers"_s);
}

QCoro::Task<Json> RestaurantLoyaltyApi::createReward(Json fields)
{
    return write(m_client, u"/api/v1/loyalty/rewards"_s, std::move(fields));
}

QCoro::Task<Json> RestaurantLoyaltyApi::createTier(Json fields)
{
    return write(m_client, u"/api/v1/loyalty/tiers"_s, std::move(fields));
}

const Provider<std::shared_ptr<RestaurantLoyaltyApi>> restaurantLoyaltyApiProvider(
    [](Ref &ref) {
        return std::make_shared<RestaurantLoyaltyApi>(ref.watch(restaurantApiClientProvider));
    },
    ProviderOptions{u"restaurantLoyaltyApiProvider"_s});

} // namespace kelvra
