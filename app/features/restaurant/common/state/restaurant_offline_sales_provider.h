#pragma once
// The session's offline cash engine and the journal views' entries: one engine per
// (store, staff member, backend, account), always made (out of scope it refuses every scoped
// operation), a revision raised on every change of a prepared context or a sale record, and
// the journal recomputed when either changes.

#include "data/models/restaurant/restaurant_offline_journal_entry.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

namespace kelvra {

class AuthState;
class RestaurantOfflineSales;

// The account offline work is kept under: the signed-in user's id, else the platform user's,
// else empty.
QString restaurantOfflineAccountId(const AuthState &auth);

extern const Provider<std::shared_ptr<RestaurantOfflineSales>> restaurantOfflineSalesProvider;

class RestaurantOfflineRevisionNotifier final : public Notifier<int> {
public:
    RestaurantOfflineRevisionNotifier()
        : Notifier<int>(0)
    {}
    void bump() { setState(state() + 1); }
};

extern const NotifierProvider<RestaurantOfflineRevisionNotifier> restaurantOfflineRevisionProvider;

// `jobs()` of the current engine: the offline sale records, newest first.
extern const FutureProvider<QList<RestaurantOfflineJournalEntry>> restaurantOfflineJobsProvider;

} // namespace kelvra
