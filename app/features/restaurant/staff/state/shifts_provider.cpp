#include "features/restaurant/staff/state/shifts_provider.h"

#include "features/restaurant/common/state/restaurant_load_collect.h"
#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/restaurant_context_provider.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

ShiftsFilter ShiftsFilter::copyWith(const Changes &changes) const
{
    ShiftsFilter next = *this;
    if (changes.from)
        next.from = changes.from;
    if (changes.to)
        next.to = changes.to;
    if (changes.staffId)
        next.staffId = changes.staffId;
    if (changes.status)
        next.status = changes.status;
    if (changes.clearStaff)
        next.staffId.reset();
    if (changes.clearStatus)
        next.status.reset();
    return next;
}

ShiftsNotifier::ShiftsNotifier(std::shared_ptr<ShiftRepository> repository,
                               std::optional<QString> restaurantId)
    : Notifier<ShiftsState>(ShiftsState{})
    , m_repository(std::move(repository))
    , m_restaurantId(std::move(restaurantId))
{}

void ShiftsNotifier::refuseWithoutRestaurant()
{
    ShiftsState refused;
    refused.error = schedulingSelectRestaurantMessage();
    setState(std::move(refused));
}

QCoro::Task<> ShiftsNotifier::load()
{
    if (!m_restaurantId) {
        refuseWithoutRestaurant();
        co_return;
    }
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    ShiftsState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    setState(std::move(loading));

    const ShiftsFilter filter = state().filter;
    const auto repository = m_repository;
    // Both are under way before the first is awaited.
    auto listing = repository->list(ShiftListQuery{.startDate = filter.from,
                                                   .endDate = filter.to,
                                                   .staffId = filter.staffId,
                                                   .status = filter.status});
    auto todaying = repository->todaySchedule();
    QList<ShiftRecord> listAnswer;
    QList<ShiftRecord> todayAnswer;
    std::exception_ptr failure;
    co_await collectRestaurantAnswer(std::move(listing), listAnswer, failure);
    co_await collectRestaurantAnswer(std::move(todaying), todayAnswer, failure);
    if (!life || !m_loads.isLatest(ticket))
        co_return;

    ShiftsState done = state();
    done.isLoading = false;
    if (failure) {
        done.error = schedulingErrorMessage(failure);
        setState(std::move(done));
        co_return;
    }
    done.shifts = std::move(listAnswer);
    done.today = std::move(todayAnswer);
    done.hasLoaded = true;
    setState(std::move(done));
}

QCoro::Task<> ShiftsNotifier::updateFilter(ShiftsFilter filter)
{
    ShiftsState next = state();
    next.filter = std::move(filter);
    setState(std::move(next));
    co_await load();
}

QCoro::Task<bool> ShiftsNotifier::perform(ShiftCall call)
{
    if (state().isSaving)
        co_return false;
    if (!m_restaurantId) {
        refuseWithoutRestaurant();
        co_return false;
    }
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.action();
    ShiftsState saving = state();
    saving.isSaving = true;
    saving.error.reset();
    setState(std::move(saving));

    std::exception_ptr failure;
    try {
        auto calling = call();
        co_await std::move(calling);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isRemembered(ticket))
        co_return false;
    ShiftsState done = state();
    done.isSaving = false;
    if (failure) {
        done.error = schedulingErrorMessage(failure);
        setState(std::move(done));
        co_return false;
    }
    setState(std::move(done));
    co_await load();
    co_return bool(life) && m_loads.isRemembered(ticket);
}

QCoro::Task<bool> ShiftsNotifier::clockIn(QString shiftId)
{
    const auto repository = m_repository;
    auto performing = perform([repository, shiftId] { return repository->clockIn(shiftId); });
    co_return co_await std::move(performing);
}

QCoro::Task<bool> ShiftsNotifier::startBreak(QString shiftId)
{
    const auto repository = m_repository;
    auto performing = perform([repository, shiftId] { return repository->startBreak(shiftId); });
    co_return co_await std::move(performing);
}

QCoro::Task<bool> ShiftsNotifier::endBreak(QString shiftId)
{
    const auto repository = m_repository;
    auto performing = perform([repository, shiftId] { return repository->endBreak(shiftId); });
    co_return co_await std::move(performing);
}

QCoro::Task<bool> ShiftsNotifier::clockOut(QString shiftId)
{
    const auto repository = m_repository;
    auto performing = perform([repository, shiftId] { return repository->clockOut(shiftId); });
    co_return co_await std::move(performing);
}

QCoro::Task<bool> ShiftsNotifier::markNoShow(QString shiftId, std::optional<QString> note)
{
    const auto repository = m_repository;
    auto performing =
        perform([repository, shiftId, note] { return repository->markNoShow(shiftId, note); });
    co_return co_await std::move(performing);
}

QCoro::Task<bool> ShiftsNotifier::cancel(QString shiftId)
{
    const auto repository = m_repository;
    auto performing = perform([repository, shiftId] { return repository->cancel(shiftId); });
    co_return co_await std::move(performing);
}

void ShiftsNotifier::clearError()
{
    if (auto cleared = withoutError(state(), &ShiftsState::error))
        setState(std::move(*cleared));
}

void ShiftsNotifier::forget()
{
    m_loads.forget();
    setState(ShiftsState{});
}

const NotifierProvider<ShiftsNotifier> shiftsProvider(
    [](Ref &ref) {
        return std::make_shared<ShiftsNotifier>(ref.watch(shiftRepositoryProvider),
                                                ref.watch(selectedRestaurantIdProvider));
    },
    ProviderOptions{u"shiftsProvider"_s, false, QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// With the other holders that talk to the server: nothing of the old store's roster shows or
// lands while the rest is forgotten.
const StoreScopedForget kShiftsHolderForget(ForgetStage::repositories, 8,
                                            [](ProviderContainer *container,
                                               LifeToken) -> QCoro::Task<> {
                                                if (container->exists(shiftsProvider))
                                                    container->notifier(shiftsProvider)->forget();
                                                co_return;
                                            });

} // namespace

} // namespace kelvra
