#include "features/restaurant/orders/state/restaurant_order_release.h"

#include "foundation/utils/format/formatting.h"

#include <algorithm>

namespace kelvra {

namespace {

constexpr double kRestaurantPaymentSettledTolerance = 0.005;

} // namespace

RestaurantPaymentRelease restaurantPaymentRelease(const RestaurantOrderModel &before,
                                                  const OrderPaymentResult &recorded)
{
    const double dueBefore = before.amountDue() > 0
                                 ? before.amountDue()
                                 : std::max(before.total() - before.amountPaid(), 0.0);
    RestaurantPaymentRelease release;
    release.paid = recorded.order.value_or(before.copyWith({
        .amountPaid = before.amountPaid() + recorded.amount,
        .amountDue = std::max(dueBefore - recorded.amount, 0.0),
    }));
    const RestaurantOrderModel &paid = release.paid;
    release.stillOpen = paid.amountDue() > kRestaurantPaymentSettledTolerance &&
                        paid.total() > paid.amountPaid() + kRestaurantPaymentSettledTolerance &&
                        paid.total() > recorded.amount + kRestaurantPaymentSettledTolerance;
    const RestaurantOrderStatus status = paid.status();
    release.needsClose = !release.stillOpen && status != RestaurantOrderStatus::completed &&
                         status != RestaurantOrderStatus::closed &&
                         status != RestaurantOrderStatus::paid;
    return release;
}

bool restaurantCheckOwesMoney(const RestaurantOrderModel &check)
{
    return !isFinishedRestaurantOrderStatus(check.status()) && toCents(check.amountDue()) > 0;
}

} // namespace kelvra
