#include "features/restaurant/orders/state/restaurant_order_step_host.h"

#include "features/restaurant/common/state/restaurant_order_failure.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"

#include <utility>

namespace kelvra {

bool CurrentOrderStepHost::modifiable() const
{
    return current().order && current().order->canModify();
}

void CurrentOrderStepHost::startSaving()
{
    CurrentOrderState::Changes changes;
    changes.isSaving = true;
    changes.clearError = true;
    changes.clearLocalSend = true;
    publish(current().copyWith(changes));
}

void CurrentOrderStepHost::failSaving(std::exception_ptr failure)
{
    CurrentOrderState::Changes changes;
    changes.isSaving = false;
    changes.error = restaurantOrderError(failure);
    publish(current().copyWith(changes));
}

void CurrentOrderStepHost::finishSaving(std::optional<RestaurantOrderModel> order)
{
    CurrentOrderState::Changes changes;
    changes.order = std::move(order);
    changes.isSaving = false;
    publish(current().copyWith(changes));
}

void CurrentOrderStepHost::finishWithoutOrder()
{
    CurrentOrderState::Changes changes;
    changes.clearOrder = true;
    changes.isSaving = false;
    publish(current().copyWith(changes));
}

void CurrentOrderStepHost::showError(QString error)
{
    CurrentOrderState::Changes changes;
    changes.error = std::move(error);
    publish(current().copyWith(changes));
}

CurrentOrderOrigin::CurrentOrderOrigin(std::function<bool()> restaurantBackend, Sales sales)
    : m_restaurantBackend(std::move(restaurantBackend))
    , m_sales(std::move(sales))
{}

QCoro::Task<bool> CurrentOrderOrigin::isOfflineOrder(QString orderId) const
{
    if (!m_restaurantBackend())
        co_return false;
    const std::shared_ptr<RestaurantOfflineSales> engine = m_sales();
    auto lookup = engine->draft(orderId);
    const std::optional<Json> record = co_await std::move(lookup);
    co_return record.has_value();
}

} // namespace kelvra
