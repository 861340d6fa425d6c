#pragma once
// Loyalty as the checkout and the customer detail use it: reads the answers' "data" into records.
// The server does every loyalty sum; nothing is kept here, and failures reach the caller unchanged.

#include "data/models/loyalty_model.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class LoyaltyApi;

class LoyaltyRepository {
public:
    static constexpr int kRecentTransactions = 5;

    explicit LoyaltyRepository(std::shared_ptr<LoyaltyApi> api);

    // A "data" that is not an object gives the default programme (disabled, "Points", 1.0
    // point earned per unit, 0.01 per point redeemed, no minimum, "reward_catalog").
    QCoro::Task<LoyaltyProgram> getSettings();
    QCoro::Task<LoyaltyAccount> getAccount(QString customerId);
    // The newest page of kRecentTransactions; entries that are not objects are skipped.
    QCoro::Task<QList<LoyaltyTransaction>> getTransactions(QString customerId);
    // The first page of 100; entries that are not objects are skipped.
    QCoro::Task<QList<LoyaltyReward>> getRewards(std::optional<bool> active = std::nullopt);
    // Reservations: `idempotencyKey` is made once per cashier action and reused on a retry.
    QCoro::Task<LoyaltyRedemption> redeemReward(QString customerId, QString rewardId,
                                                QString idempotencyKey = {});
    QCoro::Task<LoyaltyRedemption> redeemPoints(QString customerId, qint64 points,
                                                double eligibleAmount, QString idempotencyKey = {});
    QCoro::Task<LoyaltyRedemption> cancelRedemption(QString redemptionId);

private:
    std::shared_ptr<LoyaltyApi> m_api;
};

// Store-scoped: the clear-all drops it with the other store entries.
extern const Provider<std::shared_ptr<LoyaltyRepository>> loyaltyRepositoryProvider;

} // namespace kelvra
