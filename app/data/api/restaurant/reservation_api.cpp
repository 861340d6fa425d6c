#include "data/api/restaurant/reservation_api.h"

#include "data/api/api_client.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"

namespace kelvra {

ReservationApi::ReservationApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<> ReservationApi::deleteReservation(QString reservationId)
{
    const auto client = m_client;
    // The path is built inside the coroutine, so a refused id fails the call's task.
    auto request = client->del(RestaurantApiEndpoints::reservation(reservationId));
    co_await std::move(request);
}

} // namespace kelvra
