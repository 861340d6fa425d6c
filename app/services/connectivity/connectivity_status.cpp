#include "services/connectivity/connectivity_status.h"

namespace kelvra {

QString connectivityStatusName(ConnectivityStatus status)
{
    switch (status) {
    case ConnectivityStatus::online:
        return QStringLiteral("online");
    case ConnectivityStatus::offline:
        return QStringLiteral("offline");
    case ConnectivityStatus::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

} // namespace kelvra
