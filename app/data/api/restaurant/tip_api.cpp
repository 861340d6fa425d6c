#include "data/api/restaurant/tip_api.h"

#include "data/api/api_client.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/api/uncertain_outcome.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

Json tipApiObject(const HttpResponse &response)
{
    return response.body.is_object() ? response.body : Json::object();
}

ApiClient::QueryParameters tipApiRange(const QString &startDate, const QString &endDate)
{
    return {{u"start_date"_s, startDate}, {u"end_date"_s, endDate}};
}

} // namespace

TipApi::TipApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> TipApi::list(QString startDate, QString endDate)
{
    const auto client = m_client;
    auto request = client->get(tipsPath(), tipApiRange(startDate, endDate));
    const HttpResponse response = co_await std::move(request);
    co_return tipApiObject(response);
}

QCoro::Task<Json> TipApi::summary(QString startDate, QString endDate)
{
    const auto client = m_client;
    auto request = client->get(summaryPath(), tipApiRange(startDate, endDate));
    const HttpResponse response = co_await std::move(request);
    co_return tipApiObject(response);
}

QCoro::Task<Json> TipApi::listPools(QString startDate, QString endDate)
{
    const auto client = m_client;
    auto request = client->get(poolsPath(), tipApiRange(startDate, endDate));
    const HttpResponse response = co_await std::move(request);
    co_return tipApiObject(response);
}

QCoro::Task<Json> TipApi::distributePool(QString poolId, Json allocations, QString idempotencyKey)
{
    const auto client = m_client;
    // The path first: a pool id that cannot be one segment fails before anything is sent.
    QString path = RestaurantApiEndpoints::tipsPoolDistribute(poolId);
    Json body = Json::object();
    body["distributions"] = std::move(allocations);
    RequestOptions options = idempotentWriteOptions(idempotencyKey);
    auto request = client->post(std::move(path), std::move(body), std::move(options));
    const HttpResponse response = co_await std::move(request);
    co_return tipApiObject(response);
}

} // namespace kelvra
