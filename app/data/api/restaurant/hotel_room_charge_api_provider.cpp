#include "data/api/restaurant/hotel_room_charge_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<HotelRoomChargeApi>> hotelRoomChargeApiProvider(
    [](Ref &ref) {
        return std::make_shared<HotelRoomChargeApi>(ref.watch(restaurantApiClientProvider));
    },
    ProviderOptions{QStringLiteral("hotelRoomChargeApiProvider")});

} // namespace kelvra
