#pragma once
// The entry of the offline-sales batch ("/api/v1/pos/sync") built from one queued sale, and
// the refusal a queued sale that cannot be sent yet raises.

#include "foundation/errors/exceptions.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>

namespace kelvra {

// A queued sale or offline write that cannot go to the server in its present state; the
// text is a complete sentence.
class OfflineSyncStateError : public AppException {
public:
    explicit OfflineSyncStateError(QString message)
        : AppException(std::move(message), QStringLiteral("offline_sync_state"))
    {}
};

inline const QString kOfflineSessionMustSyncMessage =
    QStringLiteral("Offline session must synchronize before its sales.");

// Keys in the server's order: offline_id, line_items, total_price, payment_method,
// transactions (payment legs version 1 only), pos_session_id (when the payload has the key),
// tip_amount, created_at, then location_id, customer_id, note, gift_card_code,
// gift_card_amount and discount_codes when set. Throws OfflineSyncStateError for a sale of a
// till session opened offline and FormatException for a sale without transactions.
Json buildOfflineOrderSyncPayload(const QString &offlineId, const Json &payload);

} // namespace kelvra
