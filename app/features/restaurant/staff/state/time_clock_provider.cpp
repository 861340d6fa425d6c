#include "features/restaurant/staff/state/time_clock_provider.h"

#include "data/api/restaurant/time_clock_api_provider.h"
#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "foundation/errors/exceptions.h"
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
namespace {

// A page number the answer gives, 1 when it gives none; a value that is no integer fails.
int timeClockPageOf(const Json &answer, const char *key)
{
    const Json &value = json::member(answer, key);
    if (value.is_null())
        return 1;
    if (!value.is_number_integer())
        throw FormatException(u"Invalid attendance page"_s);
    return value.get<int>();
}

// The verification answer counts only with a known status and a non-empty list of known
// punches: the pad offers exactly those.
void timeClockCheckAttendance(const Json &answer)
{
    const Json &attendance = json::member(answer, "attendance");
    const Json &status = json::member(attendance, "status");
    const Json &actions = json::member(attendance, "allowed_actions");
    const bool knownStatus =
        status == Json("off_duty") || status == Json("working") || status == Json("on_break");
    if (!attendance.is_object() || !knownStatus || !actions.is_array())
        throw FormatException(TimeClockNotifier::invalidResponseMessage());
    if (actions.empty())
        throw FormatException(TimeClockNotifier::invalidActionsMessage());
    for (const Json &action : actions) {
        if (action != Json("clock_in") && action != Json("clock_out") &&
            action != Json("break_start") && action != Json("break_end"))
            throw FormatException(TimeClockNotifier::invalidActionsMessage());
    }
}

} // namespace

Json timeClockAsMap(const Json &value)
{
    return value.is_object() ? value : Json::object();
}

QList<Json> timeClockAsList(const Json &value)
{
    QList<Json> out;
    if (!value.is_array())
        return out;
    for (const Json &entry : value)
        if (entry.is_object())
            out.append(entry);
    return out;
}

TimeClockNotifier::TimeClockNotifier(std::shared_ptr<TimeClockApi> api,
                                     std::optional<QString> restaurantId)
    : Notifier<TimeClockState>(TimeClockState{})
    , m_api(std::move(api))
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
    const std::uint64_t sequence = ++m_loadSequence;
    if (!m_restaurantId) {
        refuseWithoutRestaurant();
        co_return;
    }
    const QString restaurant = *m_restaurantId;
    TimeClockState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    setState(std::move(loading));

    const auto api = m_api;
    // Both are under way before the first is awaited.
    auto entriesCall = api->listEntries(restaurant, query);
    auto statusCall = api->teamStatus(restaurant);
    Json entriesAnswer;
    Json statusAnswer;
    std::exception_ptr failure;
    try {
        entriesAnswer = co_await std::move(entriesCall);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        statusAnswer = co_await std::move(statusCall);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (!life || sequence != m_loadSequence)
        co_return;

    TimeClockState done = state();
    done.isLoading = false;
    int page = 1;
    int lastPage = 1;
    if (!failure) {
        try {
            page = timeClockPageOf(entriesAnswer, "current_page");
            lastPage = timeClockPageOf(entriesAnswer, "last_page");
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        done.error = schedulingErrorMessage(failure);
        setState(std::move(done));
        co_return;
    }
    const Json &data = json::member(entriesAnswer, "data");
    QList<Json> list =
        timeClockAsList(data.is_null() ? json::member(entriesAnswer, "entries") : data);
    if (query.flaggedOnly) {
        done.flagged = std::move(list);
        done.entries.clear();
    } else {
        done.entries = std::move(list);
        done.flagged.clear();
    }
    done.teamStatus = timeClockAsList(json::member(statusAnswer, "data"));
    done.page = page;
    done.lastPage = lastPage;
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
    const std::uint64_t forgets = m_forgetCount;
    const QString restaurant = *m_restaurantId;
    TimeClockState saving = state();
    saving.isSaving = true;
    saving.error.reset();
    saving.lastAction.reset();
    setState(std::move(saving));

    Json answer;
    std::exception_ptr failure;
    try {
        auto calling = call(restaurant);
        answer = co_await std::move(calling);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || forgets != m_forgetCount)
        co_return false;
    TimeClockState done = state();
    done.isSaving = false;
    if (failure) {
        done.error = schedulingErrorMessage(failure);
        setState(std::move(done));
        co_return false;
    }
    const Json &data = json::member(answer, "data");
    done.lastAction = timeClockAsMap(data.is_null() ? answer : data);
    setState(std::move(done));
    co_return true;
}

QCoro::Task<bool> TimeClockNotifier::verifyPin(QString pin, QString staffId)
{
    const auto api = m_api;
    auto performing = perform([api, pin, staffId](const QString &restaurant) -> QCoro::Task<Json> {
        auto verifying = api->verifyPin(restaurant, pin, staffId);
        Json answer = co_await std::move(verifying);
        timeClockCheckAttendance(answer);
        co_return answer;
    });
    co_return co_await std::move(performing);
}

QCoro::Task<bool> TimeClockNotifier::clockIn(QString pin, QString staffId)
{
    const auto api = m_api;
    auto performing = perform([api, pin, staffId](const QString &restaurant) {
        return api->clockIn(restaurant, pin, staffId);
    });
    co_return co_await std::move(performing);
}

QCoro::Task<bool> TimeClockNotifier::clockOut(QString pin, QString staffId)
{
    const auto api = m_api;
    auto performing = perform([api, pin, staffId](const QString &restaurant) {
        return api->clockOut(restaurant, pin, staffId);
    });
    co_return co_await std::move(performing);
}

QCoro::Task<bool> TimeClockNotifier::startBreak(QString pin, QString staffId)
{
    const auto api = m_api;
    auto performing = perform([api, pin, staffId](const QString &restaurant) {
        return api->startBreak(restaurant, pin, staffId);
    });
    co_return co_await std::move(performing);
}

QCoro::Task<bool> TimeClockNotifier::endBreak(QString pin, QString staffId)
{
    const auto api = m_api;
    auto performing = perform([api, pin, staffId](const QString &restaurant) {
        return api->endBreak(restaurant, pin, staffId);
    });
    co_return co_await std::move(performing);
}

QCoro::Task<bool> TimeClockNotifier::clearFlag(QString entryId)
{
    const auto api = m_api;
    auto performing = perform([api, entryId](const QString &restaurant) {
        return api->clearEntryFlag(restaurant, entryId);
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
    if (!state().error)
        return;
    TimeClockState cleared = state();
    cleared.error.reset();
    setState(std::move(cleared));
}

void TimeClockNotifier::forget()
{
    ++m_loadSequence;
    ++m_forgetCount;
    setState(TimeClockState{});
}

const NotifierProvider<TimeClockNotifier> timeClockProvider(
    [](Ref &ref) {
        return std::make_shared<TimeClockNotifier>(ref.watch(timeClockApiProvider),
                                                   ref.watch(selectedRestaurantIdProvider));
    },
    ProviderOptions{u"timeClockProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

QCoro::Task<QList<RestaurantStaffModel>> timeClockStaffOf(Ref &ref)
{
    const std::optional<QString> restaurant = ref.watch(selectedRestaurantIdProvider);
    const std::shared_ptr<TimeClockApi> api = ref.watch(timeClockApiProvider);
    if (!restaurant)
        throw std::logic_error(schedulingSelectRestaurantMessage().toStdString());
    auto listing = api->stationStaff(*restaurant);
    const QList<Json> members = co_await std::move(listing);
    QList<RestaurantStaffModel> staff;
    staff.reserve(members.size());
    for (const Json &member : members)
        staff.append(RestaurantStaffModel::fromJson(member));
    co_return staff;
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
