#include "data/api/restaurant/customer_api.h"

#include "data/api/api_client.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/api/uncertain_outcome.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

namespace kelvra {
namespace {

RequestOptions keyed(const std::optional<QString> &idempotencyKey)
{
    RequestOptions options;
    if (idempotencyKey && !idempotencyKey->isEmpty())
        options.headers.insert(kIdempotencyKeyHeader, idempotencyKey->toUtf8());
    return options;
}

} // namespace

CustomerApi::CustomerApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> CustomerApi::list(int perPage, std::optional<QString> search,
                                    std::optional<int> page)
{
    const auto client = m_client;
    ApiClient::QueryParameters query;
    if (search && !search->isEmpty())
        query.append({QStringLiteral("search"), *search});
    if (page)
        query.append({QStringLiteral("page"), QString::number(*page)});
    query.append({QStringLiteral("per_page"), QString::number(perPage)});
    auto request = client->get(customersPath(), std::move(query));
    const HttpResponse response = co_await std::move(request);
    co_return json::objectOrEmpty(response.body);
}

Json CustomerApi::createBody(Json body)
{
    if (!body.is_object())
        body = Json::object();
    const Json name = json::member(body, "name");
    body.erase("name");
    if (!name.is_string())
        return body;
    if (!body.contains("first_name")) {
        static const QRegularExpression space(QStringLiteral("\\s+"));
        const QStringList words =
            QString::fromStdString(name.get<std::string>()).split(space, Qt::SkipEmptyParts);
        body["first_name"] = words.isEmpty() ? std::string() : words.first().toStdString();
        body["last_name"] = words.mid(1).join(QLatin1Char(' ')).toStdString();
    }
    return body;
}

QCoro::Task<Json> CustomerApi::create(Json body)
{
    const auto client = m_client;
    auto request = client->post(customersPath(), createBody(std::move(body)));
    const HttpResponse response = co_await std::move(request);
    co_return json::objectOrEmpty(response.body);
}

QCoro::Task<Json> CustomerApi::show(QString customerId)
{
    const auto client = m_client;
    auto request = client->get(RestaurantApiEndpoints::customer(customerId));
    const HttpResponse response = co_await std::move(request);
    co_return json::objectOrEmpty(response.body);
}

QCoro::Task<Json> CustomerApi::orders(QString customerId)
{
    const auto client = m_client;
    auto request = client->get(RestaurantApiEndpoints::customerOrders(customerId));
    const HttpResponse response = co_await std::move(request);
    co_return json::objectOrEmpty(response.body);
}

QCoro::Task<Json> CustomerApi::reservations(QString customerId)
{
    const auto client = m_client;
    auto request = client->get(RestaurantApiEndpoints::customerReservations(customerId));
    const HttpResponse response = co_await std::move(request);
    co_return json::objectOrEmpty(response.body);
}

QCoro::Task<Json> CustomerApi::update(QString customerId, Json body)
{
    const auto client = m_client;
    auto request =
        client->put(RestaurantApiEndpoints::customer(customerId), createBody(std::move(body)));
    const HttpResponse response = co_await std::move(request);
    co_return json::objectOrEmpty(response.body);
}

QCoro::Task<> CustomerApi::remove(QString customerId)
{
    const auto client = m_client;
    auto request = client->del(RestaurantApiEndpoints::customer(customerId));
    co_await std::move(request);
}

QCoro::Task<Json> CustomerApi::toggleVip(QString customerId)
{
    const auto client = m_client;
    auto request = client->post(RestaurantApiEndpoints::customerToggleVip(customerId));
    const HttpResponse response = co_await std::move(request);
    co_return json::objectOrEmpty(response.body);
}

QCoro::Task<Json> CustomerApi::addLoyaltyPoints(QString customerId, int points,
                                                std::optional<QString> reason,
                                                std::optional<QString> idempotencyKey)
{
    const auto client = m_client;
    Json body{{"points", points}};
    if (reason)
        body["reason"] = reason->toStdString();
    auto request = client->post(RestaurantApiEndpoints::customerLoyaltyAdd(customerId),
                                std::move(body), keyed(idempotencyKey));
    const HttpResponse response = co_await std::move(request);
    co_return json::objectOrEmpty(response.body);
}

QCoro::Task<Json> CustomerApi::redeemPoints(QString customerId, int points,
                                            std::optional<QString> rewardId,
                                            std::optional<QString> idempotencyKey)
{
    const auto client = m_client;
    Json body{{"points", points}};
    if (rewardId)
        body["reward_id"] = rewardId->toStdString();
    auto request = client->post(RestaurantApiEndpoints::customerLoyaltyRedeem(customerId),
                                std::move(body), keyed(idempotencyKey));
    const HttpResponse response = co_await std::move(request);
    co_return json::objectOrEmpty(response.body);
}

} // namespace kelvra
