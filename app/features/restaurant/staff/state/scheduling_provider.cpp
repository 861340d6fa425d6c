#include "features/restaurant/staff/state/scheduling_provider.h"

#include "data/api/uncertain_outcome.h"
#include "data/repositories/restaurant/scheduling_repository.h"
#include "features/restaurant/common/state/restaurant_load_collect.h"
#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/restaurant_context_provider.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

SchedulingState SchedulingState::copyWith(const Changes &changes) const
{
    SchedulingState next = *this;
    if (changes.openShifts)
        next.openShifts = *changes.openShifts;
    if (changes.availableForMe)
        next.availableForMe = *changes.availableForMe;
    if (changes.timeOff)
        next.timeOff = *changes.timeOff;
    if (changes.pendingTimeOff)
        next.pendingTimeOff = *changes.pendingTimeOff;
    if (changes.swaps)
        next.swaps = *changes.swaps;
    if (changes.templates)
        next.templates = *changes.templates;
    if (changes.violations)
        next.violations = *changes.violations;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.isSaving)
        next.isSaving = *changes.isSaving;
    if (changes.hasLoaded)
        next.hasLoaded = *changes.hasLoaded;
    if (changes.error)
        next.error = changes.error;
    if (changes.clearError)
        next.error.reset();
    return next;
}

SchedulingState SchedulingState::noRestaurant()
{
    SchedulingState state;
    state.error = schedulingSelectRestaurantMessage();
    return state;
}

SchedulingNotifier::SchedulingNotifier(ProviderContainer &container,
                                       std::optional<QString> restaurantId)
    : Notifier<SchedulingState>(SchedulingState{})
    , m_container(container)
    , m_restaurantId(std::move(restaurantId))
{}

std::optional<QString> SchedulingNotifier::selectedNow() const
{
    return m_container.read(selectedRestaurantIdProvider);
}

bool SchedulingNotifier::stillFor(const LifeToken &life, const QString &restaurantId) const
{
    return life && !m_forgotten && m_restaurantId == restaurantId && selectedNow() == restaurantId;
}

QCoro::Task<> SchedulingNotifier::load()
{
    const LifeToken life = lifeToken();
    const std::optional<QString> restaurant = selectedNow();
    if (!restaurant || m_forgotten) {
        m_loads.begin();
        setState(SchedulingState::noRestaurant());
        co_return;
    }
    const QString restaurantId = *restaurant;
    const LatestLoad::Ticket ticket = m_loads.begin();
    SchedulingState::Changes loading;
    loading.isLoading = true;
    loading.clearError = true;
    setState(state().copyWith(loading));

    const auto repository = m_container.read(schedulingRepositoryProvider);
    // All seven are under way before the first is awaited.
    auto listCall = repository->openShifts(restaurantId);
    auto availableCall = repository->availableShifts(restaurantId);
    auto timeOffCall = repository->timeOff();
    auto pendingCall = repository->pendingTimeOff();
    auto swapsCall = repository->swaps();
    auto templatesCall = repository->templates();
    auto violationsCall = repository->violations(restaurantId);

    SchedulingState::Changes done;
    done.openShifts.emplace();
    done.availableForMe.emplace();
    done.timeOff.emplace();
    std::optional<int> pending;
    done.swaps.emplace();
    done.templates.emplace();
    done.violations.emplace();
    std::exception_ptr failure;
    co_await collectRestaurantAnswer(std::move(listCall), *done.openShifts, failure);
    co_await collectRestaurantAnswer(std::move(availableCall), *done.availableForMe, failure);
    co_await collectRestaurantAnswer(std::move(timeOffCall), *done.timeOff, failure);
    co_await collectRestaurantAnswer(std::move(pendingCall), pending, failure);
    co_await collectRestaurantAnswer(std::move(swapsCall), *done.swaps, failure);
    co_await collectRestaurantAnswer(std::move(templatesCall), *done.templates, failure);
    co_await collectRestaurantAnswer(std::move(violationsCall), *done.violations, failure);
    // A newer load, another restaurant or a gone holder: this answer is nobody's any more.
    if (!stillFor(life, restaurantId) || !m_loads.isLatest(ticket))
        co_return;

    // An unreadable count fails the load only once every request has answered.
    if (!failure && !pending)
        failure = std::make_exception_ptr(FormatException(u"Invalid pending time-off count."_s));
    done.pendingTimeOff = pending.value_or(0);
    if (failure) {
        SchedulingState::Changes failed;
        failed.isLoading = false;
        failed.error = schedulingErrorMessage(failure);
        setState(state().copyWith(failed));
        co_return;
    }
    done.isLoading = false;
    done.hasLoaded = true;
    setState(state().copyWith(done));
}

QCoro::Task<bool> SchedulingNotifier::mutate(SchedulingRequest request,
                                             std::function<void()> settled)
{
    const LifeToken life = lifeToken();
    if (state().isSaving)
        co_return false;
    const std::optional<QString> restaurant = selectedNow();
    if (!restaurant) {
        setState(SchedulingState::noRestaurant());
        co_return false;
    }
    // A holder left over from another restaurant sends nothing for this one.
    if (m_forgotten || m_restaurantId != restaurant)
        co_return false;
    const QString restaurantId = *restaurant;
    SchedulingState::Changes saving;
    saving.isSaving = true;
    saving.clearError = true;
    setState(state().copyWith(saving));

    std::exception_ptr failure;
    try {
        auto sending = request(restaurantId);
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!stillFor(life, restaurantId))
        co_return false;
    if (settled && (!failure || !isUncertainOutcome(failure)))
        settled();
    if (failure) {
        SchedulingState::Changes failed;
        failed.isSaving = false;
        failed.error = schedulingErrorMessage(failure);
        setState(state().copyWith(failed));
        co_return false;
    }
    SchedulingState::Changes saved;
    saved.isSaving = false;
    setState(state().copyWith(saved));
    auto reloading = load();
    co_await std::move(reloading);
    co_return stillFor(life, restaurantId);
}

QCoro::Task<bool> SchedulingNotifier::claimShift(QString openShiftId)
{
    auto repository = m_container.read(schedulingRepositoryProvider);
    return mutate([repository, openShiftId](const QString &restaurantId) {
        return repository->claimShift(restaurantId, openShiftId);
    });
}

QCoro::Task<bool> SchedulingNotifier::withdrawClaim(QString openShiftId, QString claimId)
{
    auto repository = m_container.read(schedulingRepositoryProvider);
    return mutate([repository, openShiftId, claimId](const QString &restaurantId) {
        return repository->withdrawClaim(restaurantId, openShiftId, claimId);
    });
}

QCoro::Task<bool> SchedulingNotifier::reviewClaim(QString openShiftId, QString claimId,
                                                  bool approve)
{
    auto repository = m_container.read(schedulingRepositoryProvider);
    return mutate([repository, openShiftId, claimId, approve](const QString &restaurantId) {
        return repository->reviewClaim(restaurantId, openShiftId, claimId, approve);
    });
}

QCoro::Task<bool> SchedulingNotifier::cancelOpenShift(QString openShiftId)
{
    auto repository = m_container.read(schedulingRepositoryProvider);
    return mutate([repository, openShiftId](const QString &restaurantId) {
        return repository->cancelOpenShift(restaurantId, openShiftId);
    });
}

QCoro::Task<bool> SchedulingNotifier::approveTimeOff(QString timeOffId)
{
    auto repository = m_container.read(schedulingRepositoryProvider);
    return mutate([repository, timeOffId](const QString &) {
        return repository->reviewTimeOff(timeOffId, true);
    });
}

QCoro::Task<bool> SchedulingNotifier::denyTimeOff(QString timeOffId)
{
    auto repository = m_container.read(schedulingRepositoryProvider);
    return mutate([repository, timeOffId](const QString &) {
        return repository->reviewTimeOff(timeOffId, false);
    });
}

QCoro::Task<bool> SchedulingNotifier::duplicateTemplate(QString templateId, QString name)
{
    auto repository = m_container.read(schedulingRepositoryProvider);
    const QString which = templateId + QChar(0) + name;
    QString &kept = m_duplicateKeys[which];
    if (kept.isEmpty())
        kept = newIdempotencyKey();
    const QString key = kept;
    return mutate(
        [repository, templateId, name, key](const QString &) {
            return repository->duplicateTemplate(templateId, name, key);
        },
        [this, which] { m_duplicateKeys.remove(which); });
}

QCoro::Task<bool> SchedulingNotifier::acknowledgeViolation(QString violationId)
{
    auto repository = m_container.read(schedulingRepositoryProvider);
    return mutate([repository, violationId](const QString &restaurantId) {
        return repository->acknowledgeViolation(restaurantId, violationId);
    });
}

QCoro::Task<bool> SchedulingNotifier::resolveViolation(QString violationId, QString resolution)
{
    auto repository = m_container.read(schedulingRepositoryProvider);
    return mutate([repository, violationId, resolution](const QString &restaurantId) {
        return repository->resolveViolation(restaurantId, violationId, resolution);
    });
}

void SchedulingNotifier::clearError()
{
    if (auto cleared = withoutError(state(), &SchedulingState::error))
        setState(std::move(*cleared));
}

void SchedulingNotifier::forget()
{
    m_forgotten = true;
    m_loads.forget();
    m_duplicateKeys.clear();
    setState(SchedulingState{});
}

const NotifierProvider<SchedulingNotifier> schedulingProvider(
    [](Ref &ref) {
        return std::make_shared<SchedulingNotifier>(ref.container(),
                                                    ref.watch(selectedRestaurantIdProvider));
    },
    ProviderOptions{u"schedulingProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// With the other holders that talk to the server: nothing of the old store's schedule shows
// or lands while the rest is forgotten.
const StoreScopedForget
    kSchedulingHolderForget(ForgetStage::repositories, 7,
                            [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                                if (container->exists(schedulingProvider))
                                    container->notifier(schedulingProvider)->forget();
                                co_return;
                            });

} // namespace

} // namespace kelvra
