#pragma once
// The waitlist page's client of the queue: every answer as the body the server sent (an empty
// object for an empty body), so an entry the typed reader would refuse still shows. The typed
// client of the same paths is ReservationApi.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

struct NewWaitlistParty {
    QString guestName;
    std::int64_t partySize = 2;
    std::optional<QString> phone;
    std::optional<QString> note;
    std::optional<std::int64_t> quotedWaitMinutes;
};

class WaitlistApi {
public:
    explicit WaitlistApi(std::shared_ptr<ApiClient> client);

    static QString waitlistPath() { return QStringLiteral("/api/v1/waitlist"); }
    static QString estimatePath() { return QStringLiteral("/api/v1/waitlist/estimate"); }

    QCoro::Task<Json> list();
    // POST under `idempotencyKey`: "guest_name", "party_size", then "phone", "note" and
    // "quoted_wait_minutes" only when given.
    QCoro::Task<Json> add(NewWaitlistParty party, QString idempotencyKey);
    QCoro::Task<Json> estimate(std::int64_t partySize);
    QCoro::Task<Json> notify(QString entryId);
    QCoro::Task<Json> seat(QString entryId, QString tableId);
    QCoro::Task<> remove(QString entryId);

    static Json addBody(const NewWaitlistParty &party);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
