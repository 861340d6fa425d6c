#include "data/api/restaurant/shift_api.h"

#include "data/api/json_call.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/api/uncertain_outcome.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kShiftsPath = u"/api/v1/shifts"_s;
const QString kShiftsTodayPath = u"/api/v1/schedule/today"_s;

} // namespace

ShiftApi::ShiftApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> ShiftApi::list(ShiftListQuery query)
{
    const auto client = m_client;
    ApiClient::QueryParameters parameters;
    if (query.startDate)
        parameters.append({u"start_date"_s, *query.startDate});
    if (query.endDate)
        parameters.append({u"end_date"_s, *query.endDate});
    if (query.staffId)
        parameters.append({u"staff_id"_s, *query.staffId});
    if (query.status)
        parameters.append({u"status"_s, *query.status});
    auto call = getJson(client, kShiftsPath, answerOrEmptyObject, std::move(parameters));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ShiftApi::todaySchedule()
{
    const auto client = m_client;
    auto call = getJson(client, kShiftsTodayPath, answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ShiftApi::create(Json body, QString idempotencyKey)
{
    const auto client = m_client;
    RequestOptions options = idempotentWriteOptions(idempotencyKey);
    auto call =
        postJson(client, kShiftsPath, std::move(body), answerOrEmptyObject, std::move(options));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ShiftApi::update(QString shiftId, Json body)
{
    const auto client = m_client;
    // Built inside the task: an empty id fails it with nothing sent.
    QString path = RestaurantApiEndpoints::shift(shiftId);
    auto call = putJson(client, std::move(path), std::move(body), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ShiftApi::clockIn(QString shiftId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::shiftClockIn(shiftId);
    auto call = postJson(client, std::move(path), {}, answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ShiftApi::startBreak(QString shiftId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::shiftBreakStart(shiftId);
    auto call = postJson(client, std::move(path), Json::object(), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ShiftApi::endBreak(QString shiftId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::shiftBreakEnd(shiftId);
    auto call = postJson(client, std::move(path), {}, answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ShiftApi::clockOut(QString shiftId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::shiftClockOut(shiftId);
    auto call = postJson(client, std::move(path), {}, answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ShiftApi::cancel(QString shiftId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::shiftCancel(shiftId);
    auto call = postJson(client, std::move(path), Json::object(), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ShiftApi::markNoShow(QString shiftId, std::optional<QString> note)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::shiftNoShow(shiftId);
    Json body = Json::object();
    if (note)
        body["note"] = note->toStdString();
    auto call = postJson(client, std::move(path), std::move(body), answerOrEmptyObject);
    co_return co_await std::move(call);
}

} // namespace kelvra
