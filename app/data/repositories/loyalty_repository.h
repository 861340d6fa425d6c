#pragma once
// Loyalty as the checkout, the customer detail and the loyalty administration use it: reads the
// answers' "data" into records. The server does every loyalty sum; nothing is kept here, and
// failures reach the caller unchanged. An answer without the object a write returns fails with
// FormatException kLoyaltyInvalidAnswerMessage.

#include "data/models/loyalty_model.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class LoyaltyApi;

inline constexpr const char *kLoyaltyInvalidAnswerMessage = "Invalid loyalty response.";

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

    // Sends the programme's update body. An answer without an object is followed by a fresh
    // read; one that leaves the mode out keeps the mode sent.
    QCoro::Task<LoyaltyProgram> updateSettings(LoyaltyProgram program);
    // The first pages; entries that are not objects are skipped, no list is an empty page.
    QCoro::Task<LoyaltyPage<LoyaltyTier>> getTiers();
    QCoro::Task<LoyaltyPage<LoyaltyRule>> getRules();
    QCoro::Task<LoyaltyPage<LoyaltyAccount>> getAccounts();
    // Created without an id, else updated; the body as given.
    QCoro::Task<LoyaltyTier> saveTier(Json body, std::optional<QString> tierId);
    QCoro::Task<LoyaltyRule> saveRule(Json body, std::optional<QString> ruleId);
    QCoro::Task<LoyaltyReward> saveReward(Json body, std::optional<QString> rewardId);
    QCoro::Task<> deleteTier(QString tierId);
    QCoro::Task<> deleteRule(QString ruleId);
    QCoro::Task<> deleteReward(QString rewardId);
    // The account writes: `idempotencyKey` is made once per dialog and reused on a retry.
    QCoro::Task<LoyaltyTransaction> adjust(QString customerId, QString description, qint64 points,
                                           QString idempotencyKey = {});
    QCoro::Task<LoyaltyAccount> enroll(QString customerId, QString idempotencyKey = {});
    QCoro::Task<LoyaltyReferral> createReferral(QString customerId,
                                                std::optional<qint64> referrerPoints,
                                                std::optional<qint64> referredPoints,
                                                QString idempotencyKey = {});
    // No object gives the all-zero figures.
    QCoro::Task<LoyaltyAnalytics> getAnalytics();
    // How many points expired and how many pending movements were promoted; 0 without a figure.
    QCoro::Task<qint64> expirePoints();
    QCoro::Task<qint64> promotePending();

private:
    std::shared_ptr<LoyaltyApi> m_api;
};

// Store-scoped: the clear-all drops it with the other store entries.
extern const Provider<std::shared_ptr<LoyaltyRepository>> loyaltyRepositoryProvider;

} // namespace kelvra
