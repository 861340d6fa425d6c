#pragma once
// The loyalty administration's one holder: the store's programme, its figures, the first pages
// of accounts, rewards, earning rules and tiers, and every write the screen makes. A reload asks
// all six at once and lands only when every one answered; a failure keeps what was shown and
// says why. A write raises `saving`, is followed by a reload, and passes its failure on to the
// caller after recording it. Made again, from the empty state, for another store.

#include "data/models/loyalty_model.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class LoyaltyRepository;

struct LoyaltyManagementState {
    // None until the first reload lands.
    std::optional<LoyaltyProgram> program;
    std::optional<LoyaltyAnalytics> analytics;
    QList<LoyaltyAccount> accounts;
    QList<LoyaltyReward> rewards;
    QList<LoyaltyRule> rules;
    QList<LoyaltyTier> tiers;
    bool loading = false;
    bool saving = false;
    std::optional<QString> error;
    // Counts the programmes landed (a reload's or a save's): a new one replaces the settings
    // card's unsaved entries even when it reads the same.
    qint64 programRevision = 0;
    bool operator==(const LoyaltyManagementState &) const = default;
};

class LoyaltyManagementNotifier final : public Notifier<LoyaltyManagementState> {
public:
    // `storeId` none or empty: nothing is asked and the state stays empty.
    LoyaltyManagementNotifier(std::shared_ptr<LoyaltyRepository> repository,
                              std::optional<QString> storeId);
    ~LoyaltyManagementNotifier() override;

    void startFirstLoad();
    QCoro::Task<> refresh();

    // The saved programme is shown at once, before the reload.
    QCoro::Task<> updateSettings(LoyaltyProgram program);
    // Created without an id, else updated; the body goes as built.
    QCoro::Task<> saveTier(Json data, std::optional<QString> id);
    QCoro::Task<> saveRule(Json data, std::optional<QString> id);
    QCoro::Task<> saveReward(Json data, std::optional<QString> id);
    QCoro::Task<> deleteTier(QString id);
    QCoro::Task<> deleteRule(QString id);
    QCoro::Task<> deleteReward(QString id);
    // The account writes go under the caller's key, kept for a repeated save.
    QCoro::Task<LoyaltyTransaction> adjust(QString customerId, qint64 points, QString description,
                                           QString idempotencyKey);
    QCoro::Task<LoyaltyAccount> enroll(QString customerId, QString idempotencyKey);
    QCoro::Task<LoyaltyReferral> createReferral(QString customerId,
                                                std::optional<qint64> referrerPoints,
                                                std::optional<qint64> referredPoints,
                                                QString idempotencyKey);
    QCoro::Task<LoyaltyRedemption> redeemReward(QString customerId, QString rewardId,
                                                QString idempotencyKey);
    // How many points expired, and how many pending movements became available.
    QCoro::Task<qint64> expirePoints();
    QCoro::Task<qint64> promotePending();

    // The clear-all: nothing under way lands, the state is the empty one.
    void forget();
    const TaskScope &tasks() const { return m_tasks; }

    // The sentence of a failure: the server's message, else the failure's own text.
    static QString cleanError(std::exception_ptr failure);

private:
    // Raises `saving`, runs `write` and then a reload; a failure is recorded and thrown on.
    template<typename Result>
    QCoro::Task<Result> runSaving(std::function<QCoro::Task<Result>()> write);

    std::shared_ptr<LoyaltyRepository> m_repository;
    std::optional<QString> m_storeId;
    LatestLoad m_loads;
    TaskScope m_tasks;
};

// App-wide (kept while no screen shows it); made again when the selected store or the
// repository changes.
extern const NotifierProvider<LoyaltyManagementNotifier> loyaltyManagementProvider;

} // namespace kelvra
