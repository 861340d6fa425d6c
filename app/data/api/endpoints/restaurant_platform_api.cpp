#include "data/api/endpoints/restaurant_platform_api.h"

#include "foundation/state/ref.h"
#include "data/api/api_client.h"
#include "data/api/http_providers.h"

namespace kelvra {

namespace {

Json bodyOrEmptyObject(Json body)
{
    const bool noBody =
        body.is_null() || (body.is_string() && body.get_ref<const std::string &>().empty());
    return noBody ? Json::object() : std::move(body);
}

} // namespace

RestaurantPlatformApi::RestaurantPlatformApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> RestaurantPlatformApi::ssoExchange(QString accessToken, QString deviceName,
                                                     QString restaurantId)
{
    const auto client = m_client;
    Json body{{"access_token", json::fromQString(accessToken)}};
    if (!restaurantId.isEmpty())
        body["restaurant_id"] = json::fromQString(restaurantId);
    if (!deviceName.isEmpty())
        body["device_name"] = json::fromQString(deviceName);
    // Tasks are made outside the co_await: GCC 12 destroys default-argument temporaries of a
    // call inside a co_await expression twice.
    auto request = client->post(ssoExchangePath(), std::move(body));
    HttpResponse response = co_await std::move(request);
    co_return bodyOrEmptyObject(std::move(response.body));
}

QCoro::Task<Json> RestaurantPlatformApi::bootstrap()
{
    const auto client = m_client;
    auto request = client->get(bootstrapPath());
    HttpResponse response = co_await std::move(request);
    co_return bodyOrEmptyObject(std::move(response.body));
}

QCoro::Task<Json> RestaurantPlatformApi::getConfig()
{
    const auto client = m_client;
    auto request = client->get(configPath());
    HttpResponse response = co_await std::move(request);
    co_return bodyOrEmptyObject(std::move(response.body));
}

QCoro::Task<Json> RestaurantPlatformApi::checkSlug(QString slug)
{
    const auto client = m_client;
    auto request = client->get(slugCheckPath(), {{QStringLiteral("slug"), slug}});
    HttpResponse response = co_await std::move(request);
    co_return bodyOrEmptyObject(std::move(response.body));
}

QCoro::Task<Json> RestaurantPlatformApi::createRestaurant(QString idempotencyKey, Json body)
{
    const auto client = m_client;
    RequestOptions options;
    options.headers.insert("Idempotency-Key", idempotencyKey.toUtf8());
    auto request = client->post(restaurantsPath(), std::move(body), std::move(options));
    HttpResponse response = co_await std::move(request);
    co_return bodyOrEmptyObject(std::move(response.body));
}

const Provider<std::shared_ptr<RestaurantPlatformApi>> restaurantPlatformApiProvider(
    [](Ref &ref) {
        return std::make_shared<RestaurantPlatformApi>(ref.read(restaurantApiClientProvider));
    },
    ProviderOptions{QStringLiteral("restaurantPlatformApiProvider")});

} // namespace kelvra
