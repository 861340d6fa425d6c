#pragma once
// Forget steps (foundation/state/store_scoped_forget.h) for entries of the device's key-value
// cache, for owners whose entry needs nothing but removing on a store or user change.

#include "foundation/state/store_scoped_forget.h"

#include <QtCore/QString>

namespace kelvra {

// Removes the entry `key`.
ForgetStep forgetCacheEntry(QString key);
// Removes every entry whose key starts with `prefix` (CacheDao::removeByPrefix).
ForgetStep forgetCacheEntriesByPrefix(QString prefix);

} // namespace kelvra
