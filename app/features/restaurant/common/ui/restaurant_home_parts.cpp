#include "features/restaurant/common/ui/restaurant_home_parts.h"

namespace kelvra {

RestaurantHomeParts &restaurantHomeParts()
{
    static RestaurantHomeParts parts;
    return parts;
}

RestaurantHomePart::RestaurantHomePart(const std::function<void(RestaurantHomeParts &parts)> &put)
{
    put(restaurantHomeParts());
}

} // namespace kelvra
