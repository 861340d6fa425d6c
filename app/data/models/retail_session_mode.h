#pragma once
// How a retail till is used: the account user working as themselves, or a shared terminal on
// which staff sign in by PIN. The names are what secure storage holds.

#include <QtCore/QString>

#include <optional>

namespace kelvra {

enum class RetailSessionMode { personal, shared };

inline QString retailSessionModeName(RetailSessionMode mode)
{
    return mode == RetailSessionMode::shared ? QStringLiteral("shared")
                                             : QStringLiteral("personal");
}

inline std::optional<RetailSessionMode> retailSessionModeFromName(const QString &name)
{
    if (name == QLatin1String("personal"))
        return RetailSessionMode::personal;
    if (name == QLatin1String("shared"))
        return RetailSessionMode::shared;
    return std::nullopt;
}

// "RetailSessionMode.shared"
inline QString enumText(RetailSessionMode mode)
{
    return QStringLiteral("RetailSessionMode.") + retailSessionModeName(mode);
}

} // namespace kelvra
