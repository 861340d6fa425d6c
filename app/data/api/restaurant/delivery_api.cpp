#include "data/api/restaurant/delivery_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/api/restaurant/delivery_api_provider.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "foundation/state/ref.h"

namespace kelvra {
namespace {

QCoro::Task<Json> deliveryAnswerBody(QCoro::Task<HttpResponse> request)
{
    const HttpResponse response = co_await std::move(request);
    co_return response.body.is_object() ? response.body : Json::object();
}

} // namespace

DeliveryApi::DeliveryApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> DeliveryApi::list()
{
    return deliveryAnswerBody(m_client->get(deliveriesPath()));
}

QCoro::Task<Json> DeliveryApi::listDrivers()
{
    return deliveryAnswerBody(m_client->get(driversPath()));
}

QCoro::Task<Json> DeliveryApi::listZones()
{
    return deliveryAnswerBody(m_client->get(zonesPath()));
}

QCoro::Task<Json> DeliveryApi::stats()
{
    return deliveryAnswerBody(m_client->get(statsPath()));
}

QCoro::Task<Json> DeliveryApi::markPickedUp(QString id)
{
    return deliveryAnswerBody(m_client->post(RestaurantApiEndpoints::deliveryPickedUp(id)));
}

QCoro::Task<Json> DeliveryApi::markInTransit(QString id)
{
    return deliveryAnswerBody(m_client->post(RestaurantApiEndpoints::deliveryInTransit(id)));
}

QCoro::Task<Json> DeliveryApi::markArrived(QString id)
{
    return deliveryAnswerBody(m_client->post(RestaurantApiEndpoints::deliveryArrived(id)));
}

QCoro::Task<Json> DeliveryApi::markDelivered(QString id)
{
    return deliveryAnswerBody(
        m_client->post(RestaurantApiEndpoints::deliveryDelivered(id), Json::object()));
}

QCoro::Task<Json> DeliveryApi::markFailed(QString id, QString reason)
{
    return deliveryAnswerBody(m_client->post(RestaurantApiEndpoints::deliveryFailed(id),
                                             Json{{"reason", reason.toStdString()}}));
}

const Provider<std::shared_ptr<DeliveryApi>> deliveryApiProvider(
    [](Ref &ref) { return std::make_shared<DeliveryApi>(ref.read(restaurantApiClientProvider)); },
    ProviderOptions{QStringLiteral("deliveryApiProvider")});

} // namespace kelvra
