#pragma once
// The delivery board: deliveries, drivers, zones and figures loaded together, and a delivery's
// status steps. A load or a step clears the error; the newest load lands and a failed one keeps
// what is shown. A step reloads on success and reports true, and a failed reload after it
// keeps its error. The board belongs to the restaurant it was loaded for: it is store-scoped,
// an answer that arrives once another restaurant is selected is dropped, and a row (or a row
// without an id) never sends a step for a restaurant that is not the selected one.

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

class DeliveryApi;

struct DeliveryState {
    QList<DeliveryRecord> deliveries;
    QList<DeliveryDriver> drivers;
    QList<DeliveryZone> zones;
    DeliveryFigures stats;
    // The restaurant the lists were loaded for.
    std::optional<QString> restaurantId;
    bool isLoading = false;
    bool isSaving = false;
    std::optional<QString> error;
    bool operator==(const DeliveryState &) const = default;
};

enum class DeliveryStep { pickedUp, inTransit, arrived, delivered, failed };

// The steps offered for a status, in their order: "delivered" and "failed" are final, an
// unknown status offers only failing.
QList<DeliveryStep> deliveryStepsFor(const QString &status);
// The chip's text: every "_" a space.
QString deliveryStatusLabel(const QString &status);
// The fail dialog's reason as sent: trimmed; none when blank (nothing is sent then).
std::optional<QString> deliveryFailReason(const QString &entered);

// The four answers read into the board's lists.
struct DeliveryBoard {
    QList<DeliveryRecord> deliveries;
    QList<DeliveryDriver> drivers;
    QList<DeliveryZone> zones;
    DeliveryFigures stats;
    static DeliveryBoard fromAnswers(const Json &deliveries, const Json &drivers, const Json &zones,
                                     const Json &stats);
};

class DeliveryNotifier final : public RestaurantBoardNotifier<DeliveryState, DeliveryApi> {
public:
    DeliveryNotifier(std::shared_ptr<DeliveryApi> api, RestaurantId restaurantId);

    QCoro::Task<> load() override;
    QCoro::Task<bool> markPickedUp(QString id);
    QCoro::Task<bool> markInTransit(QString id);
    QCoro::Task<bool> markArrived(QString id);
    QCoro::Task<bool> markDelivered(QString id);
    QCoro::Task<bool> markFailed(QString id, QString reason);
};

extern const NotifierProvider<DeliveryNotifier> deliveryProvider;

} // namespace kelvra
