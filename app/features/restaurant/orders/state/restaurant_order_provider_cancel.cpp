// The cancel: a server order only once the server confirmed it, a draft on the device; the
// floor shows the table free as the device now holds it.

#include "features/restaurant/orders/state/restaurant_order_provider.h"

#include <utility>

namespace kelvra {

QCoro::Task<> CurrentOrderNotifier::cancelOrder()
{
    if (!state().order)
        co_return;
    const LifeToken life = lifeToken();
    const QString orderId = state().order->id();
    const std::optional<QString> tableId = state().order->tableId();
    startSaving();
    const auto repository = m_repository;
    try {
        auto cancelling = repository->cancelOrder(orderId);
        co_await std::move(cancelling);
        if (!life)
            co_return;
        finishWithoutOrder();
        // The floor shows the table as free as the device now holds it.
        if (tableId && !tableId->isEmpty())
            if (const std::optional<TableModel> table = floorTable(*tableId);
                table && table->currentOrderId() == orderId)
                applyTable(freedRestaurantTable(*table, TableStatus::available));
    } catch (...) {
        if (life)
            failSaving(std::current_exception());
    }
}

} // namespace kelvra
