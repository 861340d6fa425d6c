#pragma once
// The server's answer to a replayed write, read apart from the replay so that what it
// accepts can be checked on its own: the per-sale results of an offline sales batch, and the
// server id a created session or customer comes back with.

#include "foundation/errors/exceptions.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <cstddef>
#include <vector>

namespace kelvra {

// A 2xx answer that could not be read (a captive portal's page, a cut-off body, another
// content type, or no answer to the write in it): the server may have done the write.
class SyncUnreadableAnswer : public AppException {
public:
    using AppException::AppException;
};

[[noreturn]] void syncUnreadable(const QString &message);

// One sale's result: its server id when the server took it, otherwise the error it keeps.
struct OfflineSaleOutcome {
    std::size_t sent = 0; // index into the sent offline ids
    QString serverId;
    QString error;
};

struct OfflineSalesAnswer {
    // In the answer's order, then the sales it did not mention ("No response from server").
    std::vector<OfflineSaleOutcome> outcomes;
    // A result named a sale not sent (or sent twice): the results from it on are not read,
    // and the sales the answer did not reach are left out of the outcomes.
    bool unknownOfflineId = false;
};

// Reads "data"."results" of the batch answer against the offline ids sent, in their order.
// Throws SyncUnreadableAnswer when "data" is not an object or "results" is neither a list
// nor absent.
OfflineSalesAnswer readOfflineSalesAnswer(const Json &answer,
                                          const std::vector<QString> &sentOfflineIds);

// "data"."id" of a created session or customer as text, empty when absent or null.
QString readCreatedServerId(const Json &answer);

} // namespace kelvra
