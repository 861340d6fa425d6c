#pragma once
// Whether this cash point can take offline cash, and why not: re-checks the prepared context
// whenever the connection, the drawer, the menu or the restaurant settings change, and keeps
// it fresh while online (a download every 300 to 360 s, counted on the clock's 60 s ticks).
// One refresh run at a time; callers share it, and a request made during a run makes the run
// go round again.

#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

struct RestaurantOfflineReadiness {
    std::optional<QDateTime> preparedAt; // local time
    std::optional<QString> currency;
    // Why offline cash is not ready, or what is being done.
    std::optional<QString> message;
    // The last refresh failed but the previous download is still usable.
    std::optional<QString> warning;
    bool refreshing = false;

    bool isReady() const { return preparedAt.has_value() && !message.has_value(); }
    bool operator==(const RestaurantOfflineReadiness &) const = default;
};

class RestaurantOfflineReadinessNotifier final : public Notifier<RestaurantOfflineReadiness> {
public:
    // Completes when the shared run ends; a run already going is joined.
    QCoro::Task<> refresh(bool download = true, bool invalidate = false);
    // Completes when offline cash is ready, else throws the reason (a
    // RestaurantOfflineStateError for the sentences of the engine and the drawer).
    QCoro::Task<> requireReady();
    // No download started yet, or the last one started 300 s or more ago.
    bool refreshDue() const;

    // (the members are the readiness work's own)
};

extern const NotifierProvider<RestaurantOfflineReadinessNotifier>
    restaurantOfflineReadinessProvider;

} // namespace kelvra
