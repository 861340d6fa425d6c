#pragma once
// The restore of the previous run's session at start: from secure storage (and the server,
// when no store was selected) back to `storeSelected` or `staffLoggedIn` on either backend, or
// to `unauthenticated`. Only a refused token ends a stored session; anything else leaves what
// is stored for the next start.

#include <qcoro/qcorotask.h>

namespace kelvra {

class AuthFlowHost;
class StoreSelection;

class SessionRestore {
public:
    SessionRestore(AuthFlowHost &host, StoreSelection &storeSelection);

    // Resumes from the event loop first, so the holder is in its container before the restore
    // reaches anything that reads the session.
    QCoro::Task<> run();

private:
    AuthFlowHost &m_host;
    StoreSelection &m_storeSelection;
};

} // namespace kelvra
