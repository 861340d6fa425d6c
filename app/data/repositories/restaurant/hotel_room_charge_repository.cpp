#include "data/repositories/restaurant/hotel_room_charge_repository.h"

#include "data/api/restaurant/hotel_room_charge_api_provider.h"
#include "foundation/state/ref.h"

#include <utility>

namespace kelvra {

HotelRoomChargeRepository::HotelRoomChargeRepository(std::shared_ptr<HotelRoomChargeApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<HotelGuestRecord>
HotelRoomChargeRepository::findGuest(QString restaurantId, std::optional<QString> lastName,
                                     std::optional<QString> roomNumber)
{
    const std::shared_ptr<HotelRoomChargeApi> api = m_api;
    auto looking =
        api->guestLookup(std::move(restaurantId), std::move(lastName), std::move(roomNumber));
    const Json answer = co_await std::move(looking);
    co_return HotelGuestRecord::fromAnswer(answer);
}

QCoro::Task<HotelChargeReceipt> HotelRoomChargeRepository::postCharge(QString restaurantId,
                                                                      HotelRoomCharge charge)
{
    const std::shared_ptr<HotelRoomChargeApi> api = m_api;
    auto posting = api->postCharge(std::move(restaurantId), std::move(charge));
    const Json answer = co_await std::move(posting);
    co_return HotelChargeReceipt::fromAnswer(answer);
}

const Provider<std::shared_ptr<HotelRoomChargeRepository>> hotelRoomChargeRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<HotelRoomChargeRepository>(ref.watch(hotelRoomChargeApiProvider));
    },
    ProviderOptions{QStringLiteral("hotelRoomChargeRepositoryProvider")});

} // namespace kelvra
