#include "features/restaurant/staff/state/time_clock_provider.h"

#include "features/restaurant/common/state/restaurant_load_collect.h"
#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/restaurant_context_provider.h"

#include <exception>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

TimeClockNotifier::TimeClockNotifier(std::shared_ptr<TimeClockRepository> repository,
                                     std::optional<QString> restaurantId)
    : Notifier<TimeClockState>(TimeClockState{})
    , m_repository(std::move(repository))
    , m_restaurantId(std::move(restaurantId))
{}

void TimeClockNotifier::refuseWithoutRestaurant()
{
    TimeClockState refused;
    refused.error = schedulingSelectRestaurantMessage();
    setState(std::move(refused));
}

QCoro::Task<> TimeClockNotifier::load(TimeClockEntriesQuery query)
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    if (!m_restaurantId) {
        refuseWithoutRestaurant();
        co_return;
    }
    const QString restaurant = *m_restaurantId;
    TimeClockState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    setState(std::move(loading));

    const auto repository = m_repository;
    // Both are under way before the first is awaited.
    auto entriesCall = repository->entries(restaurant, query);
    auto statusCall = repository->teamStatus(restaurant);
    TimeEntryPage page;
    QList<TeamMemberStatus> team;
    std::exception_ptr failure;
    co_await collectRestaurantAnswer(std::move(entriesCall), page, failure);
    co_await collectRestaurantAnswer(std::move(statusCall), team, failure);
    if (!life || !m_loads.isLatest(ticket))
        co_return;

    TimeClockState done = state();
    done.isLoading = false;
    if (failure) {
        done.error = schedulingErrorMessage(failure);
        setState(std::move(done));
        co_return;
    }
    if (query.flaggedOnly) {
        done.flagged = std::move(page.entries);
        done.entries.clear();
    } else {
        done.entries = std::move(page.entries);
        done.flagged.clear();
    }
    done.teamStatus = std::move(team);
    done.page = page.page;
    done.lastPage = page.lastPage;
    done.hasLoaded = true;
    setState(std::move(done));
}

QCoro::Task<bool> TimeClockNotifier::perform(TimeClockCall call)
{
    if (state().isSaving)
        co_return false;
    if (!m_restaurantId) {
        refuseWithoutRestaurant();
        co_return false;
    }
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.action();
    const QString restaurant = *m_restaurantId;
    TimeClockState saving = state();
    saving.isSaving = true;
    saving.error.reset();
    saving.lastAction.reset();
    setState(std::move(saving));

    std::optional<TimeClockPunch> answer;
    std::exception_ptr failure;
    try {
        auto calling = call(restaurant);
        answer = co_await std::move(calling);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isRemembered(ticket))
        co_return false;
    TimeClockState done = state();
    done.isSaving = false;
    if (failure) {
        done.error = schedulingErrorMessage(failure);
        setState(std::move(done));
        co_return false;
    }
    done.lastAction = std::move(answer);
    setState(std::move(done));
    co_return true;
}

QCoro::Task<bool> TimeClockNotifier::verifyPin(QString pin, QString staffId)
{
    const auto repository = m_repository;
    auto performing = perform([repository, pin, staffId](const QString &restaurant) {
        return repository->verifyPin(restaurant, pin, staffId);
    });
    co_return co_await std::move(performing);
}

QCoro::Task<bool> TimeClockNotifier::clockIn(QString pin, QString staffId)
{
    const auto repository = m_repository;
    auto performing = perform([repository, pin, staffId](const QString &restaurant) {
        return repository->clockIn(restaurant, pin, staffId);
    });
    co_return co_await std::move(performing);
}

QCoro::Task<bool> TimeClockNotifier::clockOut(QString pin, QString staffId)
{
    const auto repository = m_repository;
    auto performing = perform([repository, pin, staffId](const QString &restaurant) {
        return repository->clockOut(restaurant, pin, staffId);
    });
    co_return co_await std::move(performing);
}

QCoro::Task<bool> TimeClockNotifier::startBreak(QString pin, QString staffId)
{
    const auto repository = m_repository;
    auto performing = perform([repository, pin, staffId](const QString &restaurant) {
        return repository->startBreak(restaurant, pin, staffId);
    });
    co_return co_await std::move(performing);
}

QCoro::Task<bool> TimeClockNotifier::endBreak(QString pin, QString staffId)
{
    const auto repository = m_repository;
    auto performing = perform([repository, pin, staffId](const QString &restaurant) {
        return repository->endBreak(restaurant, pin, staffId);
    });
    co_return co_await std::move(performing);
}

QCoro::Task<bool> TimeClockNotifier::clearFlag(QString entryId)
{
    const auto repository = m_repository;
    auto performing = perform([repository, entryId](const QString &restaurant) {
        return repository->clearEntryFlag(restaurant, entryId);
    });
    co_return co_await std::move(performing);
}

void TimeClockNotifier::clearLastAction()
{
    if (!state().lastAction)
        return;
    TimeClockState cleared = state();
    cleared.lastAction.reset();
    setState(std::move(cleared));
}

void TimeClockNotifier::clearError()
{
    if (auto cleared = withoutError(state(), &TimeClockState::error))
        setState(std::move(*cleared));
}

void TimeClockNotifier::forget()
{
    m_loads.forget();
    setState(TimeClockState{});
}

const NotifierProvider<TimeClockNotifier> timeClockProvider(
    [](Ref &ref) {
        return std::make_shared<TimeClockNotifier>(ref.watch(timeClockRepositoryProvider),
                                                   ref.watch(selectedRestaurantIdProvider));
    },
    ProviderOptions{u"timeClockProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

QCoro::Task<QList<RestaurantStaffModel>> timeClockStaffOf(Ref &ref)
{
    const std::optional<QString> restaurant = ref.watch(selectedRestaurantIdProvider);
    const std::shared_ptr<TimeClockRepository> repository = ref.watch(timeClockRepositoryProvider);
    if (!restaurant)
        throw std::logic_error(schedulingSelectRestaurantMessage().toStdString());
    auto listing = repository->stationStaff(*restaurant);
    co_return co_await std::move(listing);
}

// With the other holders that talk to the server: nothing of the old store's attendance shows
// or lands while the rest is forgotten.
const StoreScopedForget
    kTimeClockHolderForget(ForgetStage::repositories, 8,
                           [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                               if (container->exists(timeClockProvider))
                                   container->notifier(timeClockProvider)->forget();
                               co_return;
                           });

} // namespace

const FutureProvider<QList<RestaurantStaffModel>>
    timeClockStaffProvider(timeClockStaffOf,
                           ProviderOptions{u"timeClockStaffProvider"_s, false,
                                           QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
