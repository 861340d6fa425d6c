#include "data/api/restaurant/time_off_api.h"

#include "data/api/json_call.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

TimeOffApi::TimeOffApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> TimeOffApi::list()
{
    const auto client = m_client;
    auto call = getJson(client, u"/api/v1/time-off"_s, answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> TimeOffApi::pendingCount()
{
    const auto client = m_client;
    auto call = getJson(client, u"/api/v1/time-off/pending-count"_s, answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> TimeOffApi::listSwaps()
{
    const auto client = m_client;
    auto call = getJson(client, u"/api/v1/shift-swaps"_s, answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> TimeOffApi::approve(QString timeOffId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::timeOffApprove(timeOffId);
    auto call = postJson(client, std::move(path), Json::object(), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> TimeOffApi::deny(QString timeOffId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::timeOffDeny(timeOffId);
    auto call = postJson(client, std::move(path), Json::object(), answerOrEmptyObject);
    co_return co_await std::move(call);
}

} // namespace kelvra
