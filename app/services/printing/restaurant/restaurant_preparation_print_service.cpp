#include "services/printing/restaurant/restaurant_preparation_print_service.h"

#include "data/repositories/restaurant/restaurant_order_state_error.h"

namespace kelvra {

QCoro::Task<std::optional<QString>>
NoPreparationTickets::recordSendIntent(RestaurantOrderModel, std::optional<QStringList>,
                                       PreparationPrintKind, bool)
{
    co_return std::nullopt;
}

QCoro::Task<PreparationPrintBatchResult>
NoPreparationTickets::completeSendIntent(QString, RestaurantOrderModel)
{
    throw RestaurantOrderStateError(intentNotFoundMessage());
    co_return PreparationPrintBatchResult{};
}

} // namespace kelvra
