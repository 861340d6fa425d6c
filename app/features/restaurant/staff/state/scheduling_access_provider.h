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

// The objects of a list, in order; an empty list for anything else.
QList<Json> schedulingObjectsOf(const Json &list);
// The objects of a list answer: "data" when present and not null, else `fallback`; anything
// but a list is empty and entries that are not objects are dropped.
QList<Json> schedulingListOf(const Json &answer, const char *fallback);
// The count `key` of the answer's "data" (when present and not null) or of the answer itself:
// cut toward zero and kept within an int, 0 when absent; any other kind throws FormatException
// with `invalidMessage`.
int schedulingCountOf(const Json &answer, const char *key, const QString &invalidMessage);

} // namespace kelvra
