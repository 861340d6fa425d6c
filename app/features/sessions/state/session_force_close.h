#pragma once
// A manager's force-close of another cashier's session, once the approval gave its token.

#include "data/models/money.h"
#include "data/models/session_model.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class ProviderContainer;

// Closes the session with the elevated token and answers it closed; on success the sessions
// list and that session's detail are read again (they are the container's, so they follow the
// close even when the page that asked is gone).
QCoro::Task<SessionModel> forceClosePosSession(ProviderContainer &container, QString stepUpToken,
                                               std::optional<QString> notes, QString reason,
                                               QString sessionId, Money closingCash);

} // namespace kelvra
