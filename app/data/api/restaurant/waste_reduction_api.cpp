#include "data/api/restaurant/waste_reduction_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/api/restaurant/waste_reduction_api_provider.h"
#include "foundation/state/ref.h"

namespace kelvra {
namespace {

QCoro::Task<Json> wasteAnswerBody(QCoro::Task<HttpResponse> request)
{
    const HttpResponse response = co_await std::move(request);
    co_return response.body.is_object() ? response.body : Json::object();
}

} // namespace

WasteReductionApi::WasteReductionApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> WasteReductionApi::statistics(QString restaurantId)
{
    return wasteAnswerBody(
        m_client->get(RestaurantApiEndpoints::wasteReductionStatistics(restaurantId)));
}

QCoro::Task<Json> WasteReductionApi::listRecommendations(QString restaurantId)
{
    return wasteAnswerBody(
        m_client->get(RestaurantApiEndpoints::wasteReductionRecommendations(restaurantId)));
}

QCoro::Task<Json> WasteReductionApi::listAnalyses(QString restaurantId)
{
    return wasteAnswerBody(
        m_client->get(RestaurantApiEndpoints::wasteReductionAnalyses(restaurantId)));
}

QCoro::Task<Json> WasteReductionApi::acceptRecommendation(QString restaurantId, QString id)
{
    return wasteAnswerBody(m_client->post(
        RestaurantApiEndpoints::wasteReductionRecommendationAccept(restaurantId, id)));
}

QCoro::Task<Json> WasteReductionApi::startRecommendation(QString restaurantId, QString id)
{
    return wasteAnswerBody(m_client->post(
        RestaurantApiEndpoints::wasteReductionRecommendationStart(restaurantId, id)));
}

QCoro::Task<Json> WasteReductionApi::rejectRecommendation(QString restaurantId, QString id)
{
    return wasteAnswerBody(
        m_client->post(RestaurantApiEndpoints::wasteReductionRecommendationReject(restaurantId, id),
                       Json::object()));
}

QCoro::Task<Json> WasteReductionApi::markRecommendationImplemented(QString restaurantId, QString id)
{
    return wasteAnswerBody(m_client->post(
        RestaurantApiEndpoints::wasteReductionRecommendationImplemented(restaurantId, id),
        Json::object()));
}

const Provider<std::shared_ptr<WasteReductionApi>> wasteReductionApiProvider(
    [](Ref &ref) {
        return std::make_shared<WasteReductionApi>(ref.read(restaurantApiClientProvider));
    },
    ProviderOptions{QStringLiteral("wasteReductionApiProvider")});

} // namespace kelvra
