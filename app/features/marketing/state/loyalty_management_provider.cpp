#include "features/marketing/state/loyalty_management_provider.h"

#include "data/api/failure_sentence.h"
#include "data/repositories/loyalty_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/session_context.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Awaits `task`, keeping its answer or its failure; the first failure of a reload wins.
template<typename T>
QCoro::Task<> loyaltyAnswer(QCoro::Task<T> task, std::optional<T> &answer,
                            std::exception_ptr &failure)
{
    try {
        answer = co_await std::move(task);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
}

} // namespace

LoyaltyManagementNotifier::LoyaltyManagementNotifier(std::shared_ptr<LoyaltyRepository> repository,
                                                     std::optional<QString> storeId)
    : Notifier<LoyaltyManagementState>(LoyaltyManagementState{})
    , m_repository(std::move(repository))
    , m_storeId(std::move(storeId))
{}

LoyaltyManagementNotifier::~LoyaltyManagementNotifier()
{
    m_tasks.end();
}

void LoyaltyManagementNotifier::startFirstLoad()
{
    m_tasks.start(refresh(), u"loyalty administration load"_s);
}

QCoro::Task<> LoyaltyManagementNotifier::refresh()
{
    if (!m_storeId || m_storeId->isEmpty()) {
        setState(LoyaltyManagementState{});
        co_return;
    }
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    LoyaltyManagementState loading = state();
    loading.loading = true;
    loading.error.reset();
    setState(std::move(loading));

    const auto repository = m_repository;
    // All six are under way before the first is awaited.
    auto settings = repository->getSettings();
    auto figures = repository->getAnalytics();
    auto accounts = repository->getAccounts();
    auto rewards = repository->getRewards();
    auto rules = repository->getRules();
    auto tiers = repository->getTiers();
    std::optional<LoyaltyProgram> program;
    std::optional<LoyaltyAnalytics> analytics;
    std::optional<LoyaltyPage<LoyaltyAccount>> accountPage;
    std::optional<QList<LoyaltyReward>> rewardList;
    std::optional<LoyaltyPage<LoyaltyRule>> rulePage;
    std::optional<LoyaltyPage<LoyaltyTier>> tierPage;
    std::exception_ptr failure;
    co_await loyaltyAnswer(std::move(settings), program, failure);
    co_await loyaltyAnswer(std::move(figures), analytics, failure);
    co_await loyaltyAnswer(std::move(accounts), accountPage, failure);
    co_await loyaltyAnswer(std::move(rewards), rewardList, failure);
    co_await loyaltyAnswer(std::move(rules), rulePage, failure);
    co_await loyaltyAnswer(std::move(tiers), tierPage, failure);
    if (!life || !m_loads.isLatest(ticket))
        co_return;

    LoyaltyManagementState done = state();
    done.loading = false;
    if (failure) {
        // What was shown stays, the reads that did answer included.
        done.error = cleanError(failure);
        setState(std::move(done));
        co_return;
    }
    done.program = std::move(program);
    ++done.programRevision;
    done.analytics = std::move(analytics);
    done.accounts = std::move(accountPage->items);
    done.rewards = std::move(*rewardList);
    done.rules = std::move(rulePage->items);
    done.tiers = std::move(tierPage->items);
    done.error.reset();
    setState(std::move(done));
}

template<typename Result>
QCoro::Task<Result> LoyaltyManagementNotifier::runSaving(std::function<QCoro::Task<Result>()> write)
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.action();
    LoyaltyManagementState saving = state();
    saving.saving = true;
    saving.error.reset();
    setState(std::move(saving));

    std::optional<Result> result;
    std::exception_ptr failure;
    try {
        auto writing = write();
        result = co_await std::move(writing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure && life && m_loads.isRemembered(ticket)) {
        auto reloading = refresh();
        co_await std::move(reloading);
    }
    if (life && m_loads.isRemembered(ticket)) {
        LoyaltyManagementState done = state();
        done.saving = false;
        // A reload that failed after the write keeps its error on show.
        if (failure)
            done.error = cleanError(failure);
        setState(std::move(done));
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return std::move(*result);
}

QCoro::Task<> LoyaltyManagementNotifier::updateSettings(LoyaltyProgram program)
{
    const auto repository = m_repository;
    const LifeToken life = lifeToken();
    auto saving = runSaving<bool>([this, life, repository, program]() -> QCoro::Task<bool> {
        auto updating = repository->updateSettings(program);
        LoyaltyProgram saved = co_await std::move(updating);
        if (life) {
            LoyaltyManagementState next = state();
            next.program = std::move(saved);
            ++next.programRevision;
            setState(std::move(next));
        }
        co_return true;
    });
    co_await std::move(saving);
}

QCoro::Task<> LoyaltyManagementNotifier::saveTier(Json data, std::optional<QString> id)
{
    const auto repository = m_repository;
    auto saving = runSaving<bool>([repository, data, id]() -> QCoro::Task<bool> {
        auto writing = repository->saveTier(data, id);
        co_await std::move(writing);
        co_return true;
    });
    co_await std::move(saving);
}

QCoro::Task<> LoyaltyManagementNotifier::saveRule(Json data, std::optional<QString> id)
{
    const auto repository = m_repository;
    auto saving = runSaving<bool>([repository, data, id]() -> QCoro::Task<bool> {
        auto writing = repository->saveRule(data, id);
        co_await std::move(writing);
        co_return true;
    });
    co_await std::move(saving);
}

QCoro::Task<> LoyaltyManagementNotifier::saveReward(Json data, std::optional<QString> id)
{
    const auto repository = m_repository;
    auto saving = runSaving<bool>([repository, data, id]() -> QCoro::Task<bool> {
        auto writing = repository->saveReward(data, id);
        co_await std::move(writing);
        co_return true;
    });
    co_await std::move(saving);
}

QCoro::Task<> LoyaltyManagementNotifier::deleteTier(QString id)
{
    const auto repository = m_repository;
    auto saving = runSaving<bool>([repository, id]() -> QCoro::Task<bool> {
        auto deleting = repository->deleteTier(id);
        co_await std::move(deleting);
        co_return true;
    });
    co_await std::move(saving);
}

QCoro::Task<> LoyaltyManagementNotifier::deleteRule(QString id)
{
    const auto repository = m_repository;
    auto saving = runSaving<bool>([repository, id]() -> QCoro::Task<bool> {
        auto deleting = repository->deleteRule(id);
        co_await std::move(deleting);
        co_return true;
    });
    co_await std::move(saving);
}

QCoro::Task<> LoyaltyManagementNotifier::deleteReward(QString id)
{
    const auto repository = m_repository;
    auto saving = runSaving<bool>([repository, id]() -> QCoro::Task<bool> {
        auto deleting = repository->deleteReward(id);
        co_await std::move(deleting);
        co_return true;
    });
    co_await std::move(saving);
}

QCoro::Task<LoyaltyTransaction> LoyaltyManagementNotifier::adjust(QString customerId, qint64 points,
                                                                  QString description,
                                                                  QString idempotencyKey)
{
    const auto repository = m_repository;
    auto saving = runSaving<LoyaltyTransaction>(
        [repository, customerId, points, description, idempotencyKey] {
            return repository->adjust(customerId, description, points, idempotencyKey);
        });
    co_return co_await std::move(saving);
}

QCoro::Task<LoyaltyAccount> LoyaltyManagementNotifier::enroll(QString customerId,
                                                              QString idempotencyKey)
{
    const auto repository = m_repository;
    auto saving = runSaving<LoyaltyAccount>([repository, customerId, idempotencyKey] {
        return repository->enroll(customerId, idempotencyKey);
    });
    co_return co_await std::move(saving);
}

QCoro::Task<LoyaltyReferral>
LoyaltyManagementNotifier::createReferral(QString customerId, std::optional<qint64> referrerPoints,
                                          std::optional<qint64> referredPoints,
                                          QString idempotencyKey)
{
    const auto repository = m_repository;
    auto saving = runSaving<LoyaltyReferral>(
        [repository, customerId, referrerPoints, referredPoints, idempotencyKey] {
            return repository->createReferral(customerId, referrerPoints, referredPoints,
                                              idempotencyKey);
        });
    co_return co_await std::move(saving);
}

QCoro::Task<LoyaltyRedemption> LoyaltyManagementNotifier::redeemReward(QString customerId,
                                                                       QString rewardId,
                                                                       QString idempotencyKey)
{
    const auto repository = m_repository;
    auto saving = runSaving<LoyaltyRedemption>([repository, customerId, rewardId, idempotencyKey] {
        return repository->redeemReward(customerId, rewardId, idempotencyKey);
    });
    co_return co_await std::move(saving);
}

QCoro::Task<qint64> LoyaltyManagementNotifier::expirePoints()
{
    const auto repository = m_repository;
    auto saving = runSaving<qint64>([repository] { return repository->expirePoints(); });
    co_return co_await std::move(saving);
}

QCoro::Task<qint64> LoyaltyManagementNotifier::promotePending()
{
    const auto repository = m_repository;
    auto saving = runSaving<qint64>([repository] { return repository->promotePending(); });
    co_return co_await std::move(saving);
}

void LoyaltyManagementNotifier::forget()
{
    m_loads.forget();
    setState(LoyaltyManagementState{});
}

QString LoyaltyManagementNotifier::cleanError(std::exception_ptr failure)
{
    return failureSentence(failure, {.dropLeadingLabel = true});
}

const NotifierProvider<LoyaltyManagementNotifier> loyaltyManagementProvider(
    [](Ref &ref) {
        const std::optional<QString> storeId =
            ref.watchSelect(sessionContextProvider, [](const AuthState &auth) {
                const auto &store = auth.selectedStore();
                return store ? std::optional<QString>(store->id()) : std::nullopt;
            });
        auto notifier = std::make_shared<LoyaltyManagementNotifier>(
            ref.watch(loyaltyRepositoryProvider), storeId);
        // Started here, owned by the holder: it ends with it.
        notifier->startFirstLoad();
        return notifier;
    },
    ProviderOptions{u"loyaltyManagementProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// With the other holders that talk to the server: nothing of the old store's programme shows
// or lands while the rest is forgotten.
const StoreScopedForget
    kLoyaltyManagementForget(ForgetStage::repositories, 8,
                             [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                                 if (container->exists(loyaltyManagementProvider))
                                     container->notifier(loyaltyManagementProvider)->forget();
                                 co_return;
                             });

} // namespace

} // namespace kelvra
