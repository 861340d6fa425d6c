#pragma once
// Ending or narrowing the session: sign-out, the lock back to the PIN screen, and the expiry
// of a session the server no longer accepts.

#include <qcoro/qcorotask.h>

namespace kelvra {

class AuthFlowHost;

class SessionEnd {
public:
    explicit SessionEnd(AuthFlowHost &host);

    // Raises only a failure of the clear-all.
    QCoro::Task<> logout();
    // Raises when a restaurant lock has no selected store or storage fails.
    QCoro::Task<> lock();
    // Never raises; acts only on a signed-in status.
    QCoro::Task<> expireSession();

private:
    AuthFlowHost &m_host;
};

} // namespace kelvra
