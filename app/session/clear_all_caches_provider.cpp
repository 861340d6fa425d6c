#include "session/clear_all_caches_provider.h"

#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/utils/log.h"

#include <exception>
#include <vector>

namespace kelvra {

namespace {

void clearCachesLog(const char *text)
{
    qCInfo(lcClearCaches).noquote() << QStringLiteral("[ClearCaches] ") + QLatin1String(text);
}

// Started together; each is awaited, and the first failure in list order is raised once
// all have ended, so none is left running behind the caller.
QCoro::Task<> allOf(std::vector<QCoro::Task<>> tasks)
{
    std::exception_ptr firstFailure;
    for (QCoro::Task<> &task : tasks) {
        try {
            co_await std::move(task);
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

// The steps are copied first and kept until they have ended: a step may be a coroutine of
// its own closure.
QCoro::Task<> forgetInTurn(ForgetStage stage, ProviderContainer *container, LifeToken life)
{
    const std::vector<ForgetStep> steps = StoreScopedForget::steps(stage);
    for (const ForgetStep &step : steps) {
        auto forgetting = step(container, life);
        co_await std::move(forgetting);
        if (!life)
            co_return;
    }
}

QCoro::Task<> forgetTogether(ForgetStage stage, ProviderContainer *container, LifeToken life)
{
    const std::vector<ForgetStep> steps = StoreScopedForget::steps(stage);
    std::vector<QCoro::Task<>> removals;
    for (const ForgetStep &step : steps)
        removals.push_back(step(container, life));
    co_await allOf(std::move(removals));
}

QCoro::Task<> clearAllCaches(ProviderContainer *container, LifeToken life)
{
    clearCachesLog("Starting cache clear...");

    // The steps are the owners' own (StoreScopedForget); each knows whether its entry is built.
    {
        auto forgetting = forgetInTurn(ForgetStage::repositories, container, life);
        co_await std::move(forgetting);
    }
    if (!life)
        co_return;
    {
        auto forgetting = forgetTogether(ForgetStage::localCopies, container, life);
        co_await std::move(forgetting);
    }
    if (!life)
        co_return;
    clearCachesLog("Cleared store-scoped repository and local caches");

    {
        auto forgetting = forgetInTurn(ForgetStage::selection, container, life);
        co_await std::move(forgetting);
    }
    if (!life)
        co_return;
    clearCachesLog("Cleared selected location");

    {
        auto forgetting = forgetInTurn(ForgetStage::holders, container, life);
        co_await std::move(forgetting);
    }
    if (!life)
        co_return;

    container->invalidateTagged(QString::fromLatin1(kStoreScopedTag));
    clearCachesLog("Invalidated all providers");
}

} // namespace

const Provider<ClearAllCaches> clearAllCachesProvider(
    [](Ref &ref) -> ClearAllCaches {
        ProviderContainer *container = &ref.container();
        const LifeToken life = ref.lifeToken();
        // Each run reads the entries current at that moment: the ones it discards are built
        // afresh afterwards.
        return [container, life]() -> QCoro::Task<> {
            if (!life)
                return []() -> QCoro::Task<> { co_return; }();
            return clearAllCaches(container, life);
        };
    },
    ProviderOptions{QStringLiteral("clearAllCachesProvider")});

} // namespace kelvra
