#include "features/navigation/state/router_refresh_stream.h"

namespace kelvra {

RouterRefreshStream::RouterRefreshStream(const Subscribe &subscribe, QObject *parent)
    : RefreshListenable(parent)
{
    // Nobody listens yet; the router matches its initial location when it is made.
    notifyListeners();
    m_subscription = subscribe([this](const AuthState &) {
        if (!m_disposed)
            notifyListeners();
    });
}

RouterRefreshStream::~RouterRefreshStream()
{
    dispose();
}

void RouterRefreshStream::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_subscription.close();
    disconnect(this, &RefreshListenable::notified, nullptr, nullptr);
}

} // namespace kelvra

#include "moc_router_refresh_stream.cpp"
