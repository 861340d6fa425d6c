#pragma once
// The retail backend's loyalty calls the checkout makes: the programme, a customer's account,
// the reward catalogue, and reserving or cancelling a redemption. Answers are the decoded
// bodies; failures are the client's.

#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

class LoyaltyApi {
public:
    explicit LoyaltyApi(std::shared_ptr<ApiClient> client);

    // GET /api/v1/loyalty/settings
    QCoro::Task<Json> getSettings();
    // GET /api/v1/loyalty/accounts/{customerId}
    QCoro::Task<Json> getAccount(QString customerId);
    // GET /api/v1/loyalty/accounts/{customerId}/transactions?page=&per_page=
    QCoro::Task<Json> getTransactions(QString customerId, int page, int perPage);
    // GET /api/v1/loyalty/rewards?page=1&per_page=100[&active=]
    QCoro::Task<Json> getRewards(std::optional<bool> active);
    // POST /api/v1/loyalty/rewards/{rewardId}/redeem {customer_id}. The key goes as the
    // Idempotency-Key header when not empty.
    QCoro::Task<Json> redeemReward(QString customerId, QString rewardId, QString idempotencyKey);
    // POST /api/v1/loyalty/points/redeem {customer_id, points, eligible_amount}
    QCoro::Task<Json> redeemPoints(QString customerId, qint64 points, double eligibleAmount,
                                   QString idempotencyKey);
    // POST /api/v1/loyalty/redemptions/{redemptionId}/cancel, no body.
    QCoro::Task<Json> cancelRedemption(QString redemptionId);

private:
    std::shared_ptr<ApiClient> m_client;
};

// Rebuilt when the retail client is replaced.
extern const Provider<std::shared_ptr<LoyaltyApi>> loyaltyApiProvider;

} // namespace kelvra
