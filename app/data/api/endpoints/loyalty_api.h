#pragma once
// The retail backend's loyalty calls: the programme, a customer's account, the reward
// catalogue and reserving or cancelling a redemption, as the checkout makes them, and the
// administration's tiers, rules, rewards, accounts, figures and jobs. Answers are the decoded
// bodies; failures are the client's. Ids go into the path as encoded segments.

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

    // PUT /api/v1/loyalty/settings with the programme's update body.
    QCoro::Task<Json> updateSettings(Json body);
    // GET /api/v1/loyalty/tiers, rules (page 1 of 100) and accounts (page 1 of 50).
    QCoro::Task<Json> getTiers();
    QCoro::Task<Json> getRules();
    QCoro::Task<Json> getAccounts();
    // POST to the list without an id, else PUT to the record's path; the body as given.
    QCoro::Task<Json> saveTier(Json body, std::optional<QString> tierId);
    QCoro::Task<Json> saveRule(Json body, std::optional<QString> ruleId);
    QCoro::Task<Json> saveReward(Json body, std::optional<QString> rewardId);
    // DELETE of the record's path; the answer is not read.
    QCoro::Task<> deleteTier(QString tierId);
    QCoro::Task<> deleteRule(QString ruleId);
    QCoro::Task<> deleteReward(QString rewardId);
    // POST /api/v1/loyalty/accounts/{customerId}/adjust {points, description}: the
    // description always, empty too.
    QCoro::Task<Json> adjust(QString customerId, qint64 points, QString description,
                             QString idempotencyKey);
    // POST /api/v1/loyalty/accounts/{customerId}/enroll, no body.
    QCoro::Task<Json> enroll(QString customerId, QString idempotencyKey);
    // POST /api/v1/loyalty/accounts/{customerId}/referrals with "referrer_points" and then
    // "referred_points", each only when given.
    QCoro::Task<Json> createReferral(QString customerId, std::optional<qint64> referrerPoints,
                                     std::optional<qint64> referredPoints, QString idempotencyKey);
    // GET /api/v1/loyalty/analytics
    QCoro::Task<Json> getAnalytics();
    // POST /api/v1/loyalty/maintenance/expire and .../promote-pending, no body.
    QCoro::Task<Json> expirePoints();
    QCoro::Task<Json> promotePending();

private:
    std::shared_ptr<ApiClient> m_client;
};

// Rebuilt when the retail client is replaced.
extern const Provider<std::shared_ptr<LoyaltyApi>> loyaltyApiProvider;

} // namespace kelvra
