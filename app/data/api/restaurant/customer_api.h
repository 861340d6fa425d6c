#pragma once
// The restaurant's customer book: a page of a search, one customer with their orders and
// reservations, the writes on a customer, the VIP mark and loyalty points. Customers travel as
// the backend's JSON maps; keys not read here pass through untouched. Every id goes into its
// path as one encoded segment, and an empty one is refused before a request exists.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

class CustomerApi {
public:
    explicit CustomerApi(std::shared_ptr<ApiClient> client);

    static QString customersPath() { return QStringLiteral("/api/v1/customers"); }

    // GET one page: "search" only when the text is not empty, "page" only when given, and
    // "per_page". The body as sent, an empty map for an empty body.
    QCoro::Task<Json> list(int perPage, std::optional<QString> search = std::nullopt,
                           std::optional<int> page = std::nullopt);

    // POST a customer. A text "name" is not sent: unless "first_name" is given it is split at
    // runs of white space into "first_name" (the first word) and "last_name" (the rest).
    QCoro::Task<Json> create(Json body);

    // The body `create` and `update` send for `body`.
    static Json createBody(Json body);

    // Each answer's body as sent, an empty map for an empty body.
    QCoro::Task<Json> show(QString customerId);
    QCoro::Task<Json> orders(QString customerId);
    QCoro::Task<Json> reservations(QString customerId);
    // PUT the customer, its "name" split as `create` splits it.
    QCoro::Task<Json> update(QString customerId, Json body);
    // "delete" is a keyword.
    QCoro::Task<> remove(QString customerId);
    // No body: the server flips the mark.
    QCoro::Task<Json> toggleVip(QString customerId);
    // {"points"} and "reason" only when given. A key sent as "Idempotency-Key" lets a resend
    // of the same confirmed entry count once.
    QCoro::Task<Json> addLoyaltyPoints(QString customerId, int points,
                                       std::optional<QString> reason,
                                       std::optional<QString> idempotencyKey = std::nullopt);
    // {"points"} and "reward_id" only when given.
    QCoro::Task<Json> redeemPoints(QString customerId, int points, std::optional<QString> rewardId,
                                   std::optional<QString> idempotencyKey = std::nullopt);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
