#include "data/api/restaurant/kitchen_station_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"

namespace kelvra {

KitchenStationApi::KitchenStationApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> KitchenStationApi::list(bool includeInactive)
{
    const auto client = m_client;
    ApiClient::QueryParameters query;
    if (includeInactive)
        query.append({QStringLiteral("active_only"), QStringLiteral("false")});
    // Made outside the co_await: GCC 12 destroys default-argument temporaries twice there.
    auto request = client->get(stationsPath(), std::move(query));
    const HttpResponse response = co_await std::move(request);
    const Json &body = response.body;
    if (body.is_null() || (body.is_string() && body.get_ref<const std::string &>().empty()))
        co_return Json::object();
    if (!body.is_object())
        throw FormatException(QStringLiteral("The kitchen stations answer is not a JSON object."));
    co_return body;
}

const Provider<std::shared_ptr<KitchenStationApi>> kitchenStationApiProvider(
    [](Ref &ref) {
        return std::make_shared<KitchenStationApi>(ref.watch(restaurantApiClientProvider));
    },
    ProviderOptions{QStringLiteral("kitchenStationApiProvider")});

} // namespace kelvra
