#pragma once
// The retail backend's till session calls. Each hands back the answer's JSON object body
// unchanged; an answer without one is a plain failure, an error status the client's
// RequestFailure. Optional body keys are left out, never sent as null.

#include "data/models/money.h"
#include "data/models/session_closing.h"
#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

class SessionApi {
public:
    explicit SessionApi(std::shared_ptr<ApiClient> client);

    QCoro::Task<Json> getCurrentSession();
    // `idempotencyKey`: the id this opening would be queued under offline.
    QCoro::Task<Json> openSession(Money openingBalance, std::optional<QString> locationId,
                                  std::optional<QString> registerId, std::optional<QString> notes,
                                  std::optional<Json> openingDenominations,
                                  std::optional<QDateTime> openedAt = std::nullopt,
                                  std::optional<QString> idempotencyKey = std::nullopt);
    QCoro::Task<Json> closeSession(SessionClosing closing,
                                   std::optional<QString> idempotencyKey = std::nullopt);
    QCoro::Task<Json> recordCashMovement(QString sessionId, QString type, Money amount,
                                         QString reason, std::optional<QString> note,
                                         std::optional<QString> idempotencyKey = std::nullopt);
    // The step-up token is this request's only bearer token and is kept nowhere.
    QCoro::Task<Json> forceCloseSession(QString sessionId, Money closingBalance, QString reason,
                                        std::optional<QString> notes, QString stepUpToken);
    QCoro::Task<Json> getSession(QString sessionId);
    QCoro::Task<Json> getSessions(std::optional<QString> status);

    // "2026-03-01T09:00:00.000Z": a backdated time as the backend takes it.
    static QString utcText(const QDateTime &time);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<SessionApi>> sessionApiProvider;

} // namespace kelvra
