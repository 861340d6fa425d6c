#pragma once
// How the store selection shows a store's kind: one icon and label per type text, and the
// selection key that keeps equal identifiers on the two backends apart.

#include "ui_common/line_icon.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

class UnifiedStore;

// "restaurant", "service", "pharmacy", "grocery"; anything else is a retail store.
LineIcon storeTypeIcon(const std::optional<QString> &type);
QString storeTypeLabel(const std::optional<QString> &type);
// A restaurant-backend entry is a restaurant whatever its type text.
LineIcon unifiedStoreIcon(const UnifiedStore &store);
QString unifiedStoreTypeLabel(const UnifiedStore &store);

// "retail:7" / "restaurant:7".
QString storeSelectionKey(const UnifiedStore &store);

} // namespace kelvra
