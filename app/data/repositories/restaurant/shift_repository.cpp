#include "data/repositories/restaurant/shift_repository.h"

#include "data/api/restaurant/shift_api_provider.h"
#include "foundation/state/ref.h"

#include <utility>

namespace kelvra {

ShiftRepository::ShiftRepository(std::shared_ptr<ShiftApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<QList<ShiftRecord>> ShiftRepository::list(ShiftListQuery query)
{
    const auto api = m_api;
    auto listing = api->list(std::move(query));
    const Json answer = co_await std::move(listing);
    co_return staff_room::recordsOf<ShiftRecord>(answer, "shifts");
}

QCoro::Task<QList<ShiftRecord>> ShiftRepository::todaySchedule()
{
    const auto api = m_api;
    auto asking = api->todaySchedule();
    const Json answer = co_await std::move(asking);
    const Json &data = json::member(answer, "data");
    const Json &today = data.is_null() ? answer : data;
    QList<ShiftRecord> shifts;
    for (const Json &shift : staff_room::objectsOf(json::member(today, "shifts")))
        shifts.append(ShiftRecord::fromJson(shift));
    co_return shifts;
}

QCoro::Task<> ShiftRepository::clockIn(QString shiftId)
{
    const auto api = m_api;
    auto calling = api->clockIn(std::move(shiftId));
    co_await std::move(calling);
}

QCoro::Task<> ShiftRepository::startBreak(QString shiftId)
{
    const auto api = m_api;
    auto calling = api->startBreak(std::move(shiftId));
    co_await std::move(calling);
}

QCoro::Task<> ShiftRepository::endBreak(QString shiftId)
{
    const auto api = m_api;
    auto calling = api->endBreak(std::move(shiftId));
    co_await std::move(calling);
}

QCoro::Task<> ShiftRepository::clockOut(QString shiftId)
{
    const auto api = m_api;
    auto calling = api->clockOut(std::move(shiftId));
    co_await std::move(calling);
}

QCoro::Task<> ShiftRepository::markNoShow(QString shiftId, std::optional<QString> note)
{
    const auto api = m_api;
    auto calling = api->markNoShow(std::move(shiftId), std::move(note));
    co_await std::move(calling);
}

QCoro::Task<> ShiftRepository::cancel(QString shiftId)
{
    const auto api = m_api;
    auto calling = api->cancel(std::move(shiftId));
    co_await std::move(calling);
}

const Provider<std::shared_ptr<ShiftRepository>> shiftRepositoryProvider(
    [](Ref &ref) { return std::make_shared<ShiftRepository>(ref.watch(shiftApiProvider)); },
    ProviderOptions{QStringLiteral("shiftRepositoryProvider")});

} // namespace kelvra
