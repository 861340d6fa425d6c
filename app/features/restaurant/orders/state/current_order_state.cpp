#include "features/restaurant/orders/state/current_order_state.h"

namespace kelvra {

CurrentOrderState CurrentOrderState::copyWith(const Changes &changes) const
{
    CurrentOrderState next = *this;
    if (changes.clearOrder)
        next.order.reset();
    else if (changes.order)
        next.order = changes.order;
    // Split checks belong to the order they were split from.
    if (!next.order || !order || next.order->id() != order->id())
        next.checks.clear();
    if (changes.checks)
        next.checks = *changes.checks;
    if (changes.clearLocalSend)
        next.localSend.reset();
    else if (changes.localSend)
        next.localSend = changes.localSend;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.isSaving)
        next.isSaving = *changes.isSaving;
    if (changes.clearError) {
        next.error.reset();
        next.canRetrySend = false;
    } else {
        if (changes.error)
            next.error = changes.error;
        if (changes.canRetrySend)
            next.canRetrySend = *changes.canRetrySend;
    }
    return next;
}

QList<RestaurantOrderItemModel> CurrentOrderState::items() const
{
    return order ? order->items() : QList<RestaurantOrderItemModel>{};
}

} // namespace kelvra
