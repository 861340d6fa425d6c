#include "features/restaurant/payments/state/tips_provider.h"

#include "data/api/failure_sentence.h"
#include "data/api/restaurant/tip_api.h"
#include "data/api/restaurant/tip_api_provider.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/restaurant_context_provider.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The answer's "data" member when it has one, else the whole answer.
const Json &tipsDataOrWhole(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    return data.is_null() ? answer : data;
}

QList<TipRecord> tipsListOf(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    QList<TipRecord> out;
    for (const Json &tip : tipsAsList(data.is_null() ? json::member(answer, "tips") : data))
        out << TipRecord::fromJson(tip);
    return out;
}

QList<TipPoolRecord> tipPoolsOf(const Json &answer)
{
    QList<TipPoolRecord> out;
    for (const Json &pool : tipsAsList(json::member(tipsAsMap(tipsDataOrWhole(answer)), "pools")))
        out << TipPoolRecord::fromJson(pool);
    return out;
}

} // namespace

QString tipsDay(const QDate &day)
{
    return day.toString(u"yyyy-MM-dd"_s);
}

TipsRange tipsDefaultRange(const QDate &today)
{
    return TipsRange{tipsDay(today.addDays(-6)), tipsDay(today)};
}

TipsNotifier::TipsNotifier(std::shared_ptr<TipApi> api, TipsRange range)
    : Notifier<TipsState>([&range] {
        TipsState initial;
        initial.range = std::move(range);
        return initial;
    }())
    , m_api(std::move(api))
{}

QCoro::Task<> TipsNotifier::load()
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    TipsState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    setState(std::move(loading));

    const auto api = m_api;
    const TipsRange range = state().range;
    // All three are under way before the first is awaited.
    auto tipsCall = api->list(range.startDate, range.endDate);
    auto summaryCall = api->summary(range.startDate, range.endDate);
    auto poolsCall = api->listPools(range.startDate, range.endDate);
    Json tipsAnswer;
    Json summaryAnswer;
    Json poolsAnswer;
    std::exception_ptr failure;
    try {
        tipsAnswer = co_await std::move(tipsCall);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        summaryAnswer = co_await std::move(summaryCall);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    try {
        poolsAnswer = co_await std::move(poolsCall);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;

    TipsState done = state();
    done.isLoading = false;
    if (failure) {
        done.error = failureSentence(failure);
    } else {
        done.tips = tipsListOf(tipsAnswer);
        done.summary = TipsSummaryRecord::fromJson(tipsAsMap(tipsDataOrWhole(summaryAnswer)));
        done.pools = tipPoolsOf(poolsAnswer);
        done.hasLoaded = true;
    }
    setState(std::move(done));
}

QCoro::Task<> TipsNotifier::setRange(TipsRange range)
{
    if (range.startDate > range.endDate) {
        TipsState refused = state();
        refused.error = rangeOrderMessage();
        setState(std::move(refused));
        co_return;
    }
    TipsState next = state();
    next.range = std::move(range);
    next.hasLoaded = false;
    setState(std::move(next));
    auto loading = load();
    co_await std::move(loading);
}

QCoro::Task<bool> TipsNotifier::distributePool(QString poolId)
{
    const LifeToken life = lifeToken();
    std::optional<TipPoolRecord> pool;
    for (const TipPoolRecord &candidate : state().pools) {
        // A whole-number id matches its digits too, as the screen hands ids over as text.
        if (candidate.hasMatchableId && candidate.id == poolId) {
            pool = candidate;
            break;
        }
    }
    const QList<Json> allocations = pool ? tipsAsList(pool->distribution) : QList<Json>();
    if (!pool || !pool->isPending() || allocations.isEmpty()) {
        TipsState refused = state();
        refused.error = needsAllocationsMessage();
        setState(std::move(refused));
        co_return false;
    }
    if (state().isSaving)
        co_return false;

    // The saved list goes back exactly as the server sent it.
    const Json sent = pool->distribution;
    TipsDistributionKey &kept = m_distributionKeys[poolId];
    if (kept.key.isEmpty() || kept.allocations != sent)
        kept = TipsDistributionKey{sent, newIdempotencyKey()};
    const QString key = kept.key;

    TipsState saving = state();
    saving.isSaving = true;
    saving.error.reset();
    setState(std::move(saving));

    const auto api = m_api;
    std::exception_ptr failure;
    try {
        auto distributing = api->distributePool(poolId, sent, key);
        co_await std::move(distributing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return false;
    TipsState done = state();
    done.isSaving = false;
    if (failure) {
        done.error = failureSentence(failure);
        setState(std::move(done));
        co_return false;
    }
    m_distributionKeys.remove(poolId);
    setState(std::move(done));
    auto reloading = load();
    co_await std::move(reloading);
    co_return bool(life);
}

void TipsNotifier::clearError()
{
    if (auto cleared = withoutError(state(), &TipsState::error))
        setState(std::move(*cleared));
}

const NotifierProvider<TipsNotifier> tipsProvider(
    [](Ref &ref) {
        ref.watch(selectedRestaurantIdProvider);
        const QDate today = ref.read(clockProvider)->now().date();
        return std::make_shared<TipsNotifier>(ref.watch(tipApiProvider), tipsDefaultRange(today));
    },
    ProviderOptions{u"tipsProvider"_s, false, QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
