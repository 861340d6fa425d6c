#include "data/repositories/restaurant/time_clock_repository.h"

#include "data/api/restaurant/time_clock_api_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"

#include <utility>

namespace kelvra {
namespace {

int timeClockPageOf(const Json &answer, const char *key)
{
    const Json &value = json::member(answer, key);
    if (value.is_null())
        return 1;
    if (!value.is_number_integer())
        throw FormatException(TimeClockRepository::invalidPageMessage());
    return value.get<int>();
}

void timeClockCheckAttendance(const Json &answer)
{
    const Json &attendance = json::member(answer, "attendance");
    const Json &status = json::member(attendance, "status");
    const Json &actions = json::member(attendance, "allowed_actions");
    const bool knownStatus =
        status == Json("off_duty") || status == Json("working") || status == Json("on_break");
    if (!attendance.is_object() || !knownStatus || !actions.is_array())
        throw FormatException(TimeClockRepository::invalidResponseMessage());
    if (actions.empty())
        throw FormatException(TimeClockRepository::invalidActionsMessage());
    for (const Json &action : actions) {
        if (action != Json("clock_in") && action != Json("clock_out") &&
            action != Json("break_start") && action != Json("break_end"))
            throw FormatException(TimeClockRepository::invalidActionsMessage());
    }
}

// The answer's "data" when it has one, else the answer; a value that is no map reads empty.
TimeClockPunch timeClockPunchOf(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    const Json &payload = data.is_null() ? answer : data;
    return TimeClockPunch::fromJson(payload.is_object() ? payload : Json::object());
}

} // namespace

TimeClockRepository::TimeClockRepository(std::shared_ptr<TimeClockApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<QList<RestaurantStaffModel>> TimeClockRepository::stationStaff(QString restaurantId)
{
    const auto api = m_api;
    auto listing = api->stationStaff(restaurantId);
    const QList<Json> members = co_await std::move(listing);
    QList<RestaurantStaffModel> staff;
    staff.reserve(members.size());
    for (const Json &member : members)
        staff.append(RestaurantStaffModel::fromJson(member));
    co_return staff;
}

QCoro::Task<TimeEntryPage> TimeClockRepository::entries(QString restaurantId,
                                                        TimeClockEntriesQuery query)
{
    const auto api = m_api;
    auto listing = api->listEntries(restaurantId, query);
    const Json answer = co_await std::move(listing);
    TimeEntryPage page;
    page.page = timeClockPageOf(answer, "current_page");
    page.lastPage = timeClockPageOf(answer, "last_page");
    page.entries = staff_room::recordsOf<TimeEntryRecord>(answer, "entries");
    co_return page;
}

QCoro::Task<QList<TeamMemberStatus>> TimeClockRepository::teamStatus(QString restaurantId)
{
    const auto api = m_api;
    auto asking = api->teamStatus(restaurantId);
    const Json answer = co_await std::move(asking);
    QList<TeamMemberStatus> team;
    for (const Json &member : staff_room::objectsOf(json::member(answer, "data")))
        team.append(TeamMemberStatus::fromJson(member));
    co_return team;
}

QCoro::Task<TimeClockPunch> TimeClockRepository::verifyPin(QString restaurantId, QString pin,
                                                           QString staffId)
{
    const auto api = m_api;
    auto verifying = api->verifyPin(restaurantId, pin, staffId);
    const Json answer = co_await std::move(verifying);
    timeClockCheckAttendance(answer);
    co_return timeClockPunchOf(answer);
}

QCoro::Task<TimeClockPunch> TimeClockRepository::clockIn(QString restaurantId, QString pin,
                                                         QString staffId)
{
    const auto api = m_api;
    auto punching = api->clockIn(restaurantId, pin, staffId);
    co_return timeClockPunchOf(co_await std::move(punching));
}

QCoro::Task<TimeClockPunch> TimeClockRepository::clockOut(QString restaurantId, QString pin,
                                                          QString staffId)
{
    const auto api = m_api;
    auto punching = api->clockOut(restaurantId, pin, staffId);
    co_return timeClockPunchOf(co_await std::move(punching));
}

QCoro::Task<TimeClockPunch> TimeClockRepository::startBreak(QString restaurantId, QString pin,
                                                            QString staffId)
{
    const auto api = m_api;
    auto punching = api->startBreak(restaurantId, pin, staffId);
    co_return timeClockPunchOf(co_await std::move(punching));
}

QCoro::Task<TimeClockPunch> TimeClockRepository::endBreak(QString restaurantId, QString pin,
                                                          QString staffId)
{
    const auto api = m_api;
    auto punching = api->endBreak(restaurantId, pin, staffId);
    co_return timeClockPunchOf(co_await std::move(punching));
}

QCoro::Task<TimeClockPunch> TimeClockRepository::clearEntryFlag(QString restaurantId,
                                                                QString entryId)
{
    const auto api = m_api;
    auto clearing = api->clearEntryFlag(restaurantId, entryId);
    co_return timeClockPunchOf(co_await std::move(clearing));
}

const Provider<std::shared_ptr<TimeClockRepository>> timeClockRepositoryProvider(
    [](Ref &ref) { return std::make_shared<TimeClockRepository>(ref.watch(timeClockApiProvider)); },
    ProviderOptions{QStringLiteral("timeClockRepositoryProvider")});

} // namespace kelvra
