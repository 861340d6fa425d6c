#pragma once
// Which backend serves the selected store. The order (retail = 0, restaurant = 1) is stored.

#include <QtCore/QString>

#include <optional>

namespace kelvra {

enum class StoreBackend { retail = 0, restaurant = 1 };

inline QString storeBackendName(StoreBackend b)
{
    return b == StoreBackend::restaurant ? QStringLiteral("restaurant") : QStringLiteral("retail");
}

// "StoreBackend.retail"
inline QString storeBackendDebugText(StoreBackend b)
{
    return QStringLiteral("StoreBackend.") + storeBackendName(b);
}

// Exact name match; anything else is no backend (readers treat that as retail).
inline std::optional<StoreBackend> storeBackendFromName(const QString &name)
{
    if (name == QLatin1String("retail"))
        return StoreBackend::retail;
    if (name == QLatin1String("restaurant"))
        return StoreBackend::restaurant;
    return std::nullopt;
}

} // namespace kelvra
