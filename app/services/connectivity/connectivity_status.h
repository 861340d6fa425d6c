#pragma once

#include <QtCore/QString>

namespace kelvra {

// Once decided, the status never goes back to unknown.
enum class ConnectivityStatus { online, offline, unknown };

QString connectivityStatusName(ConnectivityStatus status);

} // namespace kelvra
