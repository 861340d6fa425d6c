#pragma once
// The room charge page's calls between the hotel client and the page's holder, each answer
// read into its record. The client's failures go on unchanged, so a lost answer stays one.

#include "data/api/restaurant/hotel_room_charge_api.h"
#include "data/models/restaurant/hotel_room_charge_records.h"
#include "foundation/state/provider.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class HotelRoomChargeRepository {
public:
    explicit HotelRoomChargeRepository(std::shared_ptr<HotelRoomChargeApi> api);

    QCoro::Task<HotelGuestRecord> findGuest(QString restaurantId, std::optional<QString> lastName,
                                            std::optional<QString> roomNumber);
    QCoro::Task<HotelChargeReceipt> postCharge(QString restaurantId, HotelRoomCharge charge);

private:
    std::shared_ptr<HotelRoomChargeApi> m_api;
};

extern const Provider<std::shared_ptr<HotelRoomChargeRepository>> hotelRoomChargeRepositoryProvider;

} // namespace kelvra
