// Send intents: written before a send, completed once the send's lines are confirmed, and
// recovered at every synchronisation pass.
#include "services/printing/restaurant/restaurant_preparation_print_service.h"

#include "data/repositories/restaurant/restaurant_order_state_error.h"

namespace kelvra {

QCoro::Task<std::optional<QString>> RestaurantPreparationPrintService::recordSendIntent(
    RestaurantOrderModel, std::optional<QStringList>, PreparationPrintKind, bool)
{
    co_return std::nullopt;
}

QCoro::Task<PreparationPrintBatchResult>
RestaurantPreparationPrintService::completeSendIntent(QString, RestaurantOrderModel,
                                                      QMap<QString, QString>)
{
    throw RestaurantOrderStateError(intentNotFoundMessage());
    co_return PreparationPrintBatchResult{};
}

QCoro::Task<QList<PreparationPrintBatchResult>>
RestaurantPreparationPrintService::recoverSendIntents()
{
    co_return {};
}

QCoro::Task<QList<PreparationSendIntent>>
RestaurantPreparationPrintService::readSendIntents(QString)
{
    co_return {};
}

QCoro::Task<> RestaurantPreparationPrintService::writeSendIntents(QString,
                                                                  QList<PreparationSendIntent>)
{
    co_return;
}

QCoro::Task<QMap<QString, KitchenStationModel>>
RestaurantPreparationPrintService::stationOutputPolicies(QString, QString, bool)
{
    co_return {};
}

QCoro::Task<> RestaurantPreparationPrintService::retirePaperlessIntent(QString,
                                                                       PreparationSendIntent)
{
    co_return;
}

QCoro::Task<> RestaurantPreparationPrintService::saveSendIntentError(QString, QString, QString)
{
    co_return;
}

QCoro::Task<std::optional<RestaurantOrderModel>>
RestaurantPreparationPrintService::offlineOutboxOrder(QString, QString)
{
    co_return std::nullopt;
}

} // namespace kelvra
