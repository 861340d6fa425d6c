#include "data/api/restaurant/catering_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/api/restaurant/catering_api_provider.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "foundation/state/ref.h"

namespace kelvra {
namespace {

QCoro::Task<Json> cateringAnswerBody(QCoro::Task<HttpResponse> request)
{
    const HttpResponse response = co_await std::move(request);
    co_return response.body.is_object() ? response.body : Json::object();
}

} // namespace

CateringApi::CateringApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> CateringApi::list()
{
    return cateringAnswerBody(m_client->get(eventsPath()));
}

QCoro::Task<Json> CateringApi::upcoming()
{
    ApiClient::QueryParameters query;
    query.append({QStringLiteral("days"), QString::number(kUpcomingDays)});
    return cateringAnswerBody(m_client->get(upcomingPath(), std::move(query)));
}

QCoro::Task<Json> CateringApi::stats()
{
    return cateringAnswerBody(m_client->get(statsPath()));
}

QCoro::Task<Json> CateringApi::confirm(QString id)
{
    return cateringAnswerBody(m_client->post(RestaurantApiEndpoints::cateringConfirm(id)));
}

QCoro::Task<Json> CateringApi::start(QString id)
{
    return cateringAnswerBody(m_client->post(RestaurantApiEndpoints::cateringStart(id)));
}

QCoro::Task<Json> CateringApi::complete(QString id)
{
    return cateringAnswerBody(m_client->post(RestaurantApiEndpoints::cateringComplete(id)));
}

QCoro::Task<Json> CateringApi::cancel(QString id)
{
    return cateringAnswerBody(
        m_client->post(RestaurantApiEndpoints::cateringCancel(id), Json::object()));
}

const Provider<std::shared_ptr<CateringApi>> cateringApiProvider(
    [](Ref &ref) { return std::make_shared<CateringApi>(ref.read(restaurantApiClientProvider)); },
    ProviderOptions{QStringLiteral("cateringApiProvider")});

} // namespace kelvra
