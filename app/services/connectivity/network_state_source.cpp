#include "services/connectivity/network_state_source.h"

namespace kelvra {

bool NetworkStateSource::isConnected(const QList<ConnectionKind> &kinds)
{
    return !kinds.isEmpty() && !kinds.contains(ConnectionKind::none);
}

} // namespace kelvra
