#include "data/api/endpoints/restaurant_platform_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/api/json_call.h"
#include "foundation/state/ref.h"

namespace kelvra {

namespace {

Json bodyOrEmptyObject(HttpResponse response)
{
    Json body = std::move(response.body);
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
    Json body{{"access_token", json::fromQString(accessToken)}};
    if (!restaurantId.isEmpty())
        body["restaurant_id"] = json::fromQString(restaurantId);
    if (!deviceName.isEmpty())
        body["device_name"] = json::fromQString(deviceName);
    auto call = postJson(m_client, ssoExchangePath(), std::move(body), bodyOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> RestaurantPlatformApi::bootstrap()
{
    auto call = getJson(m_client, bootstrapPath(), bodyOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> RestaurantPlatformApi::getConfig()
{
    auto call = getJson(m_client, configPath(), bodyOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> RestaurantPlatformApi::checkSlug(QString slug)
{
    auto call =
        getJson(m_client, slugCheckPath(), bodyOrEmptyObject, {{QStringLiteral("slug"), slug}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> RestaurantPlatformApi::createRestaurant(QString idempotencyKey, Json body)
{
    RequestOptions options;
    options.headers.insert("Idempotency-Key", idempotencyKey.toUtf8());
    auto call = postJson(m_client, restaurantsPath(), std::move(body), bodyOrEmptyObject,
                         std::move(options));
    co_return co_await std::move(call);
}

const Provider<std::shared_ptr<RestaurantPlatformApi>> restaurantPlatformApiProvider(
    [](Ref &ref) {
        return std::make_shared<RestaurantPlatformApi>(ref.read(restaurantApiClientProvider));
    },
    ProviderOptions{QStringLiteral("restaurantPlatformApiProvider")});

} // namespace kelvra
