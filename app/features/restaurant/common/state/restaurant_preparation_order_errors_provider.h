#pragma once
// The last preparation printing problem of each order, as the kitchen ticket service leaves it.
// The service keeps each notice with its send intent on the device, so the map starts from
// what it kept (a notice from before a restart shows again) and a notice staff dismiss is let
// go there too.

#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>

namespace kelvra {

// Order id to the text of its last preparation printing problem. Writers replace the whole map.
class RestaurantPreparationOrderErrorsNotifier final : public Notifier<QMap<QString, QString>> {
public:
    // Where the notices are kept; without one the map lives in memory only.
    struct Kept {
        std::function<QCoro::Task<QMap<QString, QString>>()> read;
        std::function<QCoro::Task<>(QString orderId)> resolve;
    };

    explicit RestaurantPreparationOrderErrorsNotifier(Kept kept = {});
    ~RestaurantPreparationOrderErrorsNotifier() override;

    // An order written here before the kept notices were read keeps what was written.
    void set(QMap<QString, QString> errors);
    // Staff have dealt with the order's notice: gone from the map and from the device.
    void resolve(const QString &orderId);

private:
    QCoro::Task<> restore();

    Kept m_kept;
    QSet<QString> m_written;
    TaskScope m_tasks;
};

// Empty again whenever the selected store, the staff member or the backend kind changes, then
// filled with the notices the device keeps for that restaurant.
extern const NotifierProvider<RestaurantPreparationOrderErrorsNotifier>
    restaurantPreparationOrderErrorsProvider;

} // namespace kelvra
