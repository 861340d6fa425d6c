#include "data/api/restaurant/time_clock_api.h"

#include "data/api/api_client.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "foundation/errors/exceptions.h"

#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

Json timeClockApiObject(const HttpResponse &response)
{
    return response.body.is_object() ? response.body : Json::object();
}

// Body members are texts, in the order each call sends them.
Json timeClockPinBody(const QString &pin, const QString &staffId, bool pinFirst)
{
    Json body = Json::object();
    if (pinFirst) {
        body["pin"] = pin.toStdString();
        body["staff_id"] = staffId.toStdString();
    } else {
        body["staff_id"] = staffId.toStdString();
        body["pin"] = pin.toStdString();
    }
    return body;
}

} // namespace

TimeClockApi::TimeClockApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<QList<Json>> TimeClockApi::stationStaff(QString restaurantId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::timeClockStaff(restaurantId);
    auto request = client->get(std::move(path));
    const HttpResponse response = co_await std::move(request);
    const Json &data = json::member(response.body, "data");
    if (!data.is_array())
        throw FormatException(invalidStaffMessage());
    QList<Json> staff;
    for (const Json &member : data) {
        if (!member.is_object())
            throw std::invalid_argument("A clock staff entry is not an object");
        staff.append(member);
    }
    co_return staff;
}

QCoro::Task<Json> TimeClockApi::post(QString path, Json body)
{
    const auto client = m_client;
    auto request = client->post(std::move(path), std::move(body));
    co_return timeClockApiObject(co_await std::move(request));
}

QCoro::Task<Json> TimeClockApi::verifyPin(QString restaurantId, QString pin, QString staffId)
{
    // An unusable id fails inside the task, before any request.
    QString path = RestaurantApiEndpoints::timeClockPinVerify(restaurantId);
    auto request = post(std::move(path), timeClockPinBody(pin, staffId, false));
    co_return co_await std::move(request);
}

QCoro::Task<Json> TimeClockApi::clockIn(QString restaurantId, QString pin, QString staffId)
{
    QString path = RestaurantApiEndpoints::timeClockClockIn(restaurantId);
    auto request = post(std::move(path), timeClockPinBody(pin, staffId, true));
    co_return co_await std::move(request);
}

QCoro::Task<Json> TimeClockApi::clockOut(QString restaurantId, QString pin, QString staffId)
{
    QString path = RestaurantApiEndpoints::timeClockClockOut(restaurantId);
    auto request = post(std::move(path), timeClockPinBody(pin, staffId, true));
    co_return co_await std::move(request);
}

QCoro::Task<Json> TimeClockApi::startBreak(QString restaurantId, QString pin, QString staffId)
{
    QString path = RestaurantApiEndpoints::timeClockBreakStart(restaurantId);
    auto request = post(std::move(path), timeClockPinBody(pin, staffId, false));
    co_return co_await std::move(request);
}

QCoro::Task<Json> TimeClockApi::endBreak(QString restaurantId, QString pin, QString staffId)
{
    QString path = RestaurantApiEndpoints::timeClockBreakEnd(restaurantId);
    auto request = post(std::move(path), timeClockPinBody(pin, staffId, false));
    co_return co_await std::move(request);
}

QCoro::Task<Json> TimeClockApi::teamStatus(QString restaurantId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::timeClockStatus(restaurantId);
    auto request = client->get(std::move(path));
    co_return timeClockApiObject(co_await std::move(request));
}

QCoro::Task<Json> TimeClockApi::listEntries(QString restaurantId, TimeClockEntriesQuery query)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::timeClockEntries(restaurantId);
    ApiClient::QueryParameters parameters;
    if (query.startDate)
        parameters.append({u"start_date"_s, *query.startDate});
    if (query.endDate)
        parameters.append({u"end_date"_s, *query.endDate});
    if (query.staffId)
        parameters.append({u"staff_id"_s, *query.staffId});
    parameters.append({u"page"_s, QString::number(query.page)});
    if (query.flaggedOnly)
        parameters.append({u"flagged"_s, u"1"_s});
    auto request = client->get(std::move(path), std::move(parameters));
    co_return timeClockApiObject(co_await std::move(request));
}

QCoro::Task<Json> TimeClockApi::clearEntryFlag(QString restaurantId, QString entryId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::timeClockEntryClearFlag(restaurantId, entryId);
    auto request = client->post(std::move(path), Json::object());
    co_return timeClockApiObject(co_await std::move(request));
}

QCoro::Task<Json> TimeClockApi::setPin(QString restaurantId, QString pin, QString confirmation,
                                       QString staffId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::timeClockPinSet(restaurantId);
    Json body = Json::object();
    body["staff_id"] = staffId.toStdString();
    body["pin"] = pin.toStdString();
    body["pin_confirmation"] = confirmation.toStdString();
    auto request = client->post(std::move(path), std::move(body));
    co_return timeClockApiObject(co_await std::move(request));
}

QCoro::Task<Json> TimeClockApi::resetPin(QString restaurantId, QString staffId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::timeClockPinReset(restaurantId, staffId);
    auto request = client->post(std::move(path));
    co_return timeClockApiObject(co_await std::move(request));
}

} // namespace kelvra
