#include "services/printing/restaurant/restaurant_preparation_print_service.h"

#include "data/repositories/restaurant/restaurant_order_state_error.h"

#include <algorithm>

namespace kelvra {

QString preparationPrintStatusName(PreparationPrintStatus status)
{
    switch (status) {
    case PreparationPrintStatus::preparing:
        return QStringLiteral("preparing");
    case PreparationPrintStatus::sending:
        return QStringLiteral("sending");
    case PreparationPrintStatus::submitted:
        return QStringLiteral("submitted");
    case PreparationPrintStatus::uncertain:
        return QStringLiteral("uncertain");
    case PreparationPrintStatus::failed:
        return QStringLiteral("failed");
    }
    return QStringLiteral("failed");
}

bool PreparationPrintBatchResult::succeeded() const
{
    return std::all_of(jobs.begin(), jobs.end(), [](const PreparationPrintJob &job) {
        return job.status == PreparationPrintStatus::submitted;
    });
}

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
