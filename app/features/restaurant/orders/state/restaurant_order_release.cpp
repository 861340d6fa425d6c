#include "features/restaurant/orders/state/restaurant_order_release.h"

#include "foundation/utils/format/formatting.h"

#include <algorithm>

namespace kelvra {

RestaurantPaymentRelease restaurantPaymentRelease(const RestaurantOrderModel &before,
                                                  const OrderPaymentResult &recorded)
{
    const qint64 dueBefore =
        before.amountDueCents() > 0
            ? before.amountDueCents()
            : std::max<qint64>(subtractCents(before.totalCents(), before.amountPaidCents()), 0);
    // Whole cents, rounded once from the answer: what is left below half a cent is settled.
    const qint64 recordedCents = recorded.amountCents;
    RestaurantPaymentRelease release;
    release.paid = recorded.order.value_or(before.copyWith({
        .amountPaidCents = addCents(before.amountPaidCents(), recordedCents),
        .amountDueCents = std::max<qint64>(subtractCents(dueBefore, recordedCents), 0),
    }));
    const RestaurantOrderModel &paid = release.paid;
    release.stillOpen = paid.amountDueCents() > 0 && paid.totalCents() > paid.amountPaidCents() &&
                        paid.totalCents() > recordedCents;
    const RestaurantOrderStatus status = paid.status();
    release.needsClose = !release.stillOpen && status != RestaurantOrderStatus::completed &&
                         status != RestaurantOrderStatus::closed &&
                         status != RestaurantOrderStatus::paid;
    return release;
}

bool restaurantCheckOwesMoney(const RestaurantOrderModel &check)
{
    return !isFinishedRestaurantOrderStatus(check.status()) && check.amountDueCents() > 0;
}

} // namespace kelvra
