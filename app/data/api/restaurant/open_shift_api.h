#pragma once
// Open shifts a restaurant posts for cover and the claims staff make on them. Every path is
// restaurant-scoped and the restaurant id comes from the caller. Answers come back as their
// decoded object (an empty one for an empty body); failures are the client's.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class OpenShiftApi {
public:
    explicit OpenShiftApi(std::shared_ptr<ApiClient> client);

    static QString invalidListMessage() { return QStringLiteral("Invalid open shift list."); }
    // A "last_page" past this is the server's mistake; the list stops there.
    static constexpr int maxListPages = 50;

    // Every page from 1 on, one after another, as {"data": [...]} with the items in page order.
    // A page whose "data" is no list fails with FormatException (nothing is returned); so does
    // a "last_page" that is neither a number nor absent. Paging also stops at maxListPages and
    // when a page answers exactly what the one before it did.
    QCoro::Task<Json> list(QString restaurantId);
    QCoro::Task<Json> available(QString restaurantId);
    // A key, when given, goes as "Idempotency-Key": a retried post makes no second posting.
    QCoro::Task<Json> create(QString restaurantId, Json body, QString idempotencyKey = QString());
    QCoro::Task<Json> update(QString restaurantId, QString openShiftId, Json body);
    // POSTs {}.
    QCoro::Task<Json> cancel(QString restaurantId, QString openShiftId);
    QCoro::Task<Json> claim(QString restaurantId, QString openShiftId);
    // POSTs no body.
    QCoro::Task<Json> approveClaim(QString restaurantId, QString openShiftId, QString claimId);
    // Always gives the reason "Declined by manager".
    QCoro::Task<Json> rejectClaim(QString restaurantId, QString openShiftId, QString claimId);
    // POSTs no body.
    QCoro::Task<Json> withdrawClaim(QString restaurantId, QString openShiftId, QString claimId);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
