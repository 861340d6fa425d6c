#pragma once
// The device's notification page without widgets: saving the push preference (after which the
// preference is fetched again) and forcing one poll of the unread count. Both go through the
// notification area's entries; the page itself keeps only its updating flag.

#include <qcoro/qcorotask.h>

namespace kelvra {

class ProviderContainer;

// Sends the preference and, once saved, discards the cached one so it is read again; a
// failure reaches the caller and leaves the cached value as it was.
QCoro::Task<> savePushPreference(ProviderContainer &container, bool enabled);
// One poll now; a poll under way is joined, and a failed one ends quietly (nothing published).
QCoro::Task<> pollUnreadCountNow(ProviderContainer &container);

} // namespace kelvra
