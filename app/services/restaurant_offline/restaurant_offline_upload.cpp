#include "services/restaurant_offline/restaurant_offline_sales.h"

namespace kelvra {

// Replaced by the upload run.
QCoro::Task<> RestaurantOfflineSales::syncPending()
{
    guard();
    co_return;
}

} // namespace kelvra
