// The guest check to the printer, the order as it stands on screen.

#include "features/restaurant/orders/state/restaurant_order_provider.h"

#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "foundation/state/provider_container.h"
#include "services/printing/restaurant/restaurant_document_service.h"

#include <utility>

namespace kelvra {

QCoro::Task<bool> CurrentOrderNotifier::printCheck()
{
    if (!state().order || state().isSaving)
        co_return false;
    const LifeToken life = lifeToken();
    const RestaurantOrderModel order = *state().order;
    startSaving();
    const std::shared_ptr<RestaurantDocumentService> documents =
        m_container.read(restaurantDocumentServiceProvider);
    try {
        auto printing = documents->print(RestaurantDocument::check, order.id(), order.orderNumber(),
                                         std::nullopt, true, false);
        const bool printed = co_await std::move(printing);
        if (life)
            finishSaving();
        co_return printed;
    } catch (...) {
        if (life)
            failSaving(std::current_exception());
    }
    co_return false;
}

} // namespace kelvra
