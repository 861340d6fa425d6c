#pragma once
// A till's closing as the cashier counted it: what the session call sends and, offline, what
// the queued closing holds. Amounts stay Money until the payload writer makes them numbers.

#include "data/models/money.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// Not an aggregate: a temporary of it inside a co_await would be destroyed twice (GCC 12).
struct SessionClosing {
    SessionClosing() {}

    QString sessionId;
    Money closingBalance;
    // None leaves "counted_cash" out.
    std::optional<Money> countedCash;
    std::optional<QString> notes;
    std::optional<Json> closingDenominations;
    // A backdated closing; none closes now.
    std::optional<QDateTime> closedAt;
};

} // namespace kelvra
