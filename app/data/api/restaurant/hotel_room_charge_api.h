#pragma once
// Hotel calls of the restaurant backend: finding a guest by room number and last name, and
// posting one restaurant order to a guest's room. Both paths name the restaurant. Every call
// yields the answer's body as an object (an empty one for an empty body) and raises the
// client's failure.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

// One room charge as it is sent. The request id is the caller's: kept while the charge is
// sent again unchanged, so the hotel records it once however often the answer is lost.
struct HotelRoomCharge {
    HotelRoomCharge(QString orderId, QString roomNumber, std::optional<QString> guestId,
                    QString requestId)
        : orderId(std::move(orderId))
        , roomNumber(std::move(roomNumber))
        , guestId(std::move(guestId))
        , requestId(std::move(requestId))
    {}

    QString orderId;
    QString roomNumber;
    std::optional<QString> guestId;
    QString requestId;

    bool operator==(const HotelRoomCharge &) const = default;
};

class HotelRoomChargeApi {
public:
    explicit HotelRoomChargeApi(std::shared_ptr<ApiClient> client);

    // POST {"room_number", "last_name"}, each only when given (an empty object for neither).
    QCoro::Task<Json> guestLookup(QString restaurantId, std::optional<QString> lastName,
                                  std::optional<QString> roomNumber);
    // POST {"order_id", "room_number", "guest_id" when given, "request_id"} with the request id
    // also as "Idempotency-Key". A 2xx answer that is neither empty nor an object is an
    // UnreadableAnswerException: the charge may have been recorded.
    QCoro::Task<Json> postCharge(QString restaurantId, HotelRoomCharge charge);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
