#pragma once
// What the scheduling, shifts and time clock pages share about access and failures: whether
// the acting staff member may manage schedules, the restaurant's staff list for pickers, the
// list and count readers of their answers, and the back office's one sentence for a failed
// restaurant request (restaurant_request_failure.h).

#include "data/models/restaurant/staff_model.h"
#include "features/restaurant/common/state/restaurant_request_failure.h"
#include "foundation/state/future_provider.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <exception>

namespace kelvra {

// Yes exactly when the server's record of the acting staff member (the member behind the
// bearer token in use) is active and an owner or manager. Fails with "Select a restaurant to
// continue." without a selected restaurant. Rebuilt when the signed-in user or staff member,
// the selected restaurant or the staff client changes. Store-scoped.
extern const FutureProvider<bool> schedulingManagerProvider;
// Every staff member of the selected restaurant, inactive ones included, for pickers. Fails as
// the manager test does without a restaurant. Store-scoped.
extern const FutureProvider<QList<RestaurantStaffModel>> schedulingStaffProvider;

// Readers count the manager test as yes only once it has loaded yes.
bool schedulingIsManager(const AsyncValue<bool> &manager);

inline QString schedulingSelectRestaurantMessage()
{
    return QStringLiteral("Select a restaurant to continue.");
}
inline QString schedulingManagerRequiredMessage()
{
    return QStringLiteral("An active owner or manager is required to change schedules.");
}

} // namespace kelvra
