#include "data/api/restaurant/hotel_room_charge_api.h"

#include "data/api/api_client.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/api/uncertain_outcome.h"

#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

HotelRoomChargeApi::HotelRoomChargeApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> HotelRoomChargeApi::guestLookup(QString restaurantId,
                                                  std::optional<QString> lastName,
                                                  std::optional<QString> roomNumber)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::hotelGuestLookup(restaurantId);
    Json body = Json::object();
    if (roomNumber)
        body["room_number"] = roomNumber->toStdString();
    if (lastName)
        body["last_name"] = lastName->toStdString();
    auto request = client->post(std::move(path), std::move(body));
    const HttpResponse response = co_await std::move(request);
    co_return response.body.is_object() ? response.body : Json::object();
}

QCoro::Task<Json> HotelRoomChargeApi::postCharge(QString restaurantId, HotelRoomCharge charge)
{
    const auto client = m_client;
    // Without its id a lost answer could not be resent safely: such a charge is never sent.
    if (charge.requestId.isEmpty())
        throw std::invalid_argument("A room charge needs its request id");
    QString path = RestaurantApiEndpoints::hotelCharges(restaurantId);
    Json body = Json::object();
    body["order_id"] = charge.orderId.toStdString();
    body["room_number"] = charge.roomNumber.toStdString();
    if (charge.guestId)
        body["guest_id"] = charge.guestId->toStdString();
    body["request_id"] = charge.requestId.toStdString();
    RequestOptions options;
    options.headers.insert(kIdempotencyKeyHeader, charge.requestId.toUtf8());
    auto request = client->post(std::move(path), std::move(body), std::move(options));
    const HttpResponse response = co_await std::move(request);
    if (response.body.is_object())
        co_return response.body;
    if (response.body.is_null() ||
        (response.body.is_string() && response.body.get_ref<const std::string &>().empty()))
        co_return Json::object();
    throw UnreadableAnswerException(u"The room charge answer is not a JSON object."_s);
}

} // namespace kelvra
