#pragma once
// Kitchen and bar tickets of a send to preparation: before lines go to preparation a send
// intent is written for them, and once the server (or the local send of an offline draft)
// confirmed them, the intent is completed: their tickets are printed per station and the
// intent is resolved. The order holder depends on this interface only.

#include "data/models/restaurant/preparation_print_models.h"
#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class RestaurantPreparationPrintService {
public:
    virtual ~RestaurantPreparationPrintService() = default;

    // Writes a send intent for the order's pending lines (only `lineIds` when given) and gives
    // its id: the id of one already recorded for the same lines, or none when no ticket output
    // is needed. Refusals: RestaurantOrderStateError "The order does not belong to the selected
    // restaurant.", std::invalid_argument "There are no pending preparation lines to record.",
    // "The requested preparation line IDs were not found.", "Every preparation line must have a
    // stable ID.".
    virtual QCoro::Task<std::optional<QString>> recordSendIntent(RestaurantOrderModel order,
                                                                 std::optional<QStringList> lineIds,
                                                                 PreparationPrintKind kind,
                                                                 bool offlineLocalSend) = 0;
    // Prints the confirmed lines' tickets and resolves the intent; RestaurantOrderStateError
    // "Preparation send intent was not found." when there is none.
    virtual QCoro::Task<PreparationPrintBatchResult>
    completeSendIntent(QString intentId, RestaurantOrderModel sentOrder) = 0;

    static QString intentNotFoundMessage()
    {
        return QStringLiteral("Preparation send intent was not found.");
    }
};

// Until kitchen tickets are built: no send needs ticket output, so no intent is ever recorded.
class NoPreparationTickets final : public RestaurantPreparationPrintService {
public:
    QCoro::Task<std::optional<QString>> recordSendIntent(RestaurantOrderModel order,
                                                         std::optional<QStringList> lineIds,
                                                         PreparationPrintKind kind,
                                                         bool offlineLocalSend) override;
    QCoro::Task<PreparationPrintBatchResult>
    completeSendIntent(QString intentId, RestaurantOrderModel sentOrder) override;
};

} // namespace kelvra
