#pragma once
// Tip calls of the restaurant backend: the tips, their totals and the tip pools of a range of
// days, and the distribution of a pool by the allocations saved on it. The restaurant travels
// in the connection's "X-Restaurant-Id" header, never in the path. Every call yields the
// answer's body as an object (an empty one for an empty body) and raises the client's failure.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class TipApi {
public:
    explicit TipApi(std::shared_ptr<ApiClient> client);

    static QString tipsPath() { return QStringLiteral("/api/v1/tips"); }
    static QString summaryPath() { return QStringLiteral("/api/v1/tips/summary"); }
    static QString poolsPath() { return QStringLiteral("/api/v1/tips/pools"); }

    // Days are "yyyy-MM-dd", both included.
    QCoro::Task<Json> list(QString startDate, QString endDate);
    QCoro::Task<Json> summary(QString startDate, QString endDate);
    QCoro::Task<Json> listPools(QString startDate, QString endDate);
    // POST {"distributions": allocations} on the pool's path; `allocations` goes unchanged.
    // `idempotencyKey` (the caller's, kept for a resend) goes as "Idempotency-Key".
    QCoro::Task<Json> distributePool(QString poolId, Json allocations, QString idempotencyKey);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
