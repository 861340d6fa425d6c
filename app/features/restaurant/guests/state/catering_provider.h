#pragma once
// The catering board: all events, those of the next 30 days and the figures loaded together,
// and an event's steps. A load or a step clears the error; the newest load lands and a failed
// one keeps what is shown. A step reloads on success and reports true, and a failed reload
// after it keeps its error. The board belongs to the restaurant it was loaded for: it is
// store-scoped, an answer that arrives once another restaurant is selected is dropped, and a
// row (or a row without an id) never sends a step for a restaurant that is not the selected one.

#include "data/models/restaurant/service_board_records.h"
#include "features/restaurant/guests/state/restaurant_board_notifier.h"
#include "foundation/state/notifier_provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class CateringApi;

struct CateringState {
    QList<CateringEvent> events;
    QList<CateringEvent> upcoming;
    CateringFigures stats;
    // The restaurant the lists were loaded for.
    std::optional<QString> restaurantId;
    bool isLoading = false;
    bool isSaving = false;
    std::optional<QString> error;
    bool operator==(const CateringState &) const = default;
};

enum class CateringStep { confirm, start, complete, cancel };

// The steps offered for a status, in their order: "started" is "in_progress", "completed"
// and "cancelled" are final, an unknown status offers only cancelling.
QList<CateringStep> cateringStepsFor(const QString &status);
// The event's details: the date cut to 16 characters, "<n> guests", the amount in `currency`
// (the default currency when none), those present joined by " · ".
QString cateringDetailsLine(const CateringEvent &event, const std::optional<QString> &currency);
// An amount in the restaurant's currency: "MVR 1,250.00".
QString cateringMoneyText(std::int64_t cents, const std::optional<QString> &currency);

class CateringNotifier final : public RestaurantBoardNotifier<CateringState, CateringApi> {
public:
    CateringNotifier(std::shared_ptr<CateringApi> api, RestaurantId restaurantId);

    QCoro::Task<> load() override;
    QCoro::Task<bool> confirm(QString id);
    QCoro::Task<bool> start(QString id);
    QCoro::Task<bool> complete(QString id);
    QCoro::Task<bool> cancel(QString id);
};

extern const NotifierProvider<CateringNotifier> cateringProvider;

} // namespace kelvra
