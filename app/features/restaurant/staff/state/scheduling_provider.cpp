#include "features/restaurant/staff/state/scheduling_provider.h"

#include "data/api/restaurant/labor_compliance_api.h"
#include "data/api/restaurant/labor_compliance_api_provider.h"
#include "data/api/restaurant/open_shift_api.h"
#include "data/api/restaurant/open_shift_api_provider.h"
#include "data/api/restaurant/schedule_template_api.h"
#include "data/api/restaurant/schedule_template_api_provider.h"
#include "data/api/restaurant/time_off_api.h"
#include "data/api/restaurant/time_off_api_provider.h"
#include "data/api/uncertain_outcome.h"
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

namespace {

// The seven answers of one load, in the order their failures count.
struct SchedulingAnswers {
    Json openShifts;
    Json available;
    Json timeOff;
    Json pendingCount;
    Json swaps;
    Json templates;
    Json violations;
};

// Awaits `call` into `into` unless an earlier one already failed; the first failure is kept.
QCoro::Task<> schedulingCollect(QCoro::Task<Json> call, Json &into, std::exception_ptr &failure)
{
    try {
        Json answer = co_await std::move(call);
        if (!failure)
            into = std::move(answer);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
}

} // namespace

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

int schedulingPendingCountOf(const Json &answer)
{
    return schedulingCountOf(answer, "pending_count", u"Invalid pending time-off count."_s);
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
        ++m_loadGeneration;
        setState(SchedulingState::noRestaurant());
        co_return;
    }
    const QString restaurantId = *restaurant;
    const std::uint64_t generation = ++m_loadGeneration;
    SchedulingState::Changes loading;
    loading.isLoading = true;
    loading.clearError = true;
    setState(state().copyWith(loading));

    const auto openShifts = m_container.read(openShiftApiProvider);
    const auto timeOff = m_container.read(timeOffApiProvider);
    const auto templates = m_container.read(scheduleTemplateApiProvider);
    const auto compliance = m_container.read(laborComplianceApiProvider);
    // All seven are under way before the first is awaited.
    auto listCall = openShifts->list(restaurantId);
    auto availableCall = openShifts->available(restaurantId);
    auto timeOffCall = timeOff->list();
    auto pendingCall = timeOff->pendingCount();
    auto swapsCall = timeOff->listSwaps();
    auto templatesCall = templates->list();
    auto violationsCall = compliance->listViolations(restaurantId);

    SchedulingAnswers answers;
    std::exception_ptr failure;
    co_await schedulingCollect(std::move(listCall), answers.openShifts, failure);
    co_await schedulingCollect(std::move(availableCall), answers.available, failure);
    co_await schedulingCollect(std::move(timeOffCall), answers.timeOff, failure);
    co_await schedulingCollect(std::move(pendingCall), answers.pendingCount, failure);
    co_await schedulingCollect(std::move(swapsCall), answers.swaps, failure);
    co_await schedulingCollect(std::move(templatesCall), answers.templates, failure);
    co_await schedulingCollect(std::move(violationsCall), answers.violations, failure);
    // A newer load, another restaurant or a gone holder: this answer is nobody's any more.
    if (!stillFor(life, restaurantId) || generation != m_loadGeneration)
        co_return;

    SchedulingState::Changes done;
    if (!failure) {
        try {
            done.openShifts = schedulingListOf(answers.openShifts, "shifts");
            done.availableForMe = schedulingListOf(answers.available, "shifts");
            done.timeOff = schedulingListOf(answers.timeOff, "requests");
            done.pendingTimeOff = schedulingPendingCountOf(answers.pendingCount);
            done.swaps = schedulingListOf(answers.swaps, "swaps");
            done.templates = schedulingListOf(answers.templates, "templates");
            done.violations = schedulingListOf(answers.violations, "violations");
        } catch (...) {
            failure = std::current_exception();
        }
    }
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
    auto api = m_container.read(openShiftApiProvider);
    return mutate([api, openShiftId](const QString &restaurantId) {
        return api->claim(restaurantId, openShiftId);
    });
}

QCoro::Task<bool> SchedulingNotifier::withdrawClaim(QString openShiftId, QString claimId)
{
    auto api = m_container.read(openShiftApiProvider);
    return mutate([api, openShiftId, claimId](const QString &restaurantId) {
        return api->withdrawClaim(restaurantId, openShiftId, claimId);
    });
}

QCoro::Task<bool> SchedulingNotifier::reviewClaim(QString openShiftId, QString claimId,
                                                  bool approve)
{
    auto api = m_container.read(openShiftApiProvider);
    return mutate([api, openShiftId, claimId, approve](const QString &restaurantId) {
        return approve ? api->approveClaim(restaurantId, openShiftId, claimId)
                       : api->rejectClaim(restaurantId, openShiftId, claimId);
    });
}

QCoro::Task<bool> SchedulingNotifier::cancelOpenShift(QString openShiftId)
{
    auto api = m_container.read(openShiftApiProvider);
    return mutate([api, openShiftId](const QString &restaurantId) {
        return api->cancel(restaurantId, openShiftId);
    });
}

QCoro::Task<bool> SchedulingNotifier::approveTimeOff(QString timeOffId)
{
    auto api = m_container.read(timeOffApiProvider);
    return mutate([api, timeOffId](const QString &) { return api->approve(timeOffId); });
}

QCoro::Task<bool> SchedulingNotifier::denyTimeOff(QString timeOffId)
{
    auto api = m_container.read(timeOffApiProvider);
    return mutate([api, timeOffId](const QString &) { return api->deny(timeOffId); });
}

QCoro::Task<bool> SchedulingNotifier::duplicateTemplate(QString templateId, QString name)
{
    auto api = m_container.read(scheduleTemplateApiProvider);
    const QString which = templateId + QChar(0) + name;
    QString &kept = m_duplicateKeys[which];
    if (kept.isEmpty())
        kept = newIdempotencyKey();
    const QString key = kept;
    return mutate([api, templateId, name,
                   key](const QString &) { return api->duplicate(templateId, name, key); },
                  [this, which] { m_duplicateKeys.remove(which); });
}

QCoro::Task<bool> SchedulingNotifier::acknowledgeViolation(QString violationId)
{
    auto api = m_container.read(laborComplianceApiProvider);
    return mutate([api, violationId](const QString &restaurantId) {
        return api->acknowledgeViolation(restaurantId, violationId);
    });
}

QCoro::Task<bool> SchedulingNotifier::resolveViolation(QString violationId, QString resolution)
{
    auto api = m_container.read(laborComplianceApiProvider);
    return mutate([api, violationId, resolution](const QString &restaurantId) {
        return api->resolveViolation(restaurantId, violationId, resolution);
    });
}

void SchedulingNotifier::clearError()
{
    if (!state().error)
        return;
    SchedulingState::Changes cleared;
    cleared.clearError = true;
    setState(state().copyWith(cleared));
}

void SchedulingNotifier::forget()
{
    m_forgotten = true;
    ++m_loadGeneration;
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
