#include "data/api/restaurant/restaurant_api_endpoints.h"

namespace kelvra {

const QList<const PathTemplate *> &RestaurantApiEndpoints::all()
{
#define KELVRA_RESTAURANT_API_PATH_ENTRY(name, pattern) &RestaurantApiEndpoints::name,
    static const QList<const PathTemplate *> builders{
        KELVRA_RESTAURANT_API_PATHS(KELVRA_RESTAURANT_API_PATH_ENTRY)};
#undef KELVRA_RESTAURANT_API_PATH_ENTRY
    return builders;
}

} // namespace kelvra
