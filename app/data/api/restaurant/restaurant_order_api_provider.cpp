#include "data/api/restaurant/restaurant_order_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<RestaurantOrderApi>> restaurantOrderApiProvider(
    [](Ref &ref) {
        return std::make_shared<RestaurantOrderApi>(ref.watch(restaurantApiClientProvider));
    },
    ProviderOptions{QStringLiteral("restaurantOrderApiProvider")});

const Provider<std::shared_ptr<ReservationApi>> reservationApiProvider(
    [](Ref &ref) {
        return std::make_shared<ReservationApi>(ref.watch(restaurantApiClientProvider));
    },
    ProviderOptions{QStringLiteral("reservationApiProvider")});

} // namespace kelvra
