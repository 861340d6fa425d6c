#include "data/api/endpoints/loyalty_api.h"

#include "foundation/constants/api_constants.h"
#include "foundation/state/ref.h"
#include "data/api/api_client.h"
#include "data/api/http_providers.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

RequestOptions loyaltyWriteOptions(const QString &idempotencyKey)
{
    RequestOptions options;
    if (!idempotencyKey.isEmpty())
        options.headers.insert("Idempotency-Key", idempotencyKey.toUtf8());
    return options;
}

} // namespace

LoyaltyApi::LoyaltyApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> LoyaltyApi::getSettings()
{
    auto client = m_client;
    auto request = client->get(u"/api/v1/loyalty/settings"_s);
    HttpResponse response = co_await std::move(request);
    co_return std::move(response.body);
}

QCoro::Task<Json> LoyaltyApi::getAccount(QString customerId)
{
    const QString path = ApiConstants::loyaltyAccount(customerId);
    auto client = m_client;
    auto request = client->get(path);
    HttpResponse response = co_await std::move(request);
    co_return std::move(response.body);
}

QCoro::Task<Json> LoyaltyApi::getRewards(std::optional<bool> active)
{
    ApiClient::QueryParameters query{{u"page"_s, u"1"_s}, {u"per_page"_s, u"100"_s}};
    if (active)
        query.push_back({u"active"_s, *active ? u"true"_s : u"false"_s});
    auto client = m_client;
    auto request = client->get(u"/api/v1/loyalty/rewards"_s, std::move(query));
    HttpResponse response = co_await std::move(request);
    co_return std::move(response.body);
}

QCoro::Task<Json> LoyaltyApi::redeemReward(QString customerId, QString rewardId,
                                           QString idempotencyKey)
{
    const QString path = ApiConstants::loyaltyRedeemReward(rewardId);
    Json body = Json::object();
    body["customer_id"] = customerId.toStdString();
    auto client = m_client;
    auto request = client->post(path, std::move(body), loyaltyWriteOptions(idempotencyKey));
    HttpResponse response = co_await std::move(request);
    co_return std::move(response.body);
}

QCoro::Task<Json> LoyaltyApi::redeemPoints(QString customerId, qint64 points,
                                           double eligibleAmount, QString idempotencyKey)
{
    Json body = Json::object();
    body["customer_id"] = customerId.toStdString();
    body["points"] = points;
    body["eligible_amount"] = eligibleAmount;
    auto client = m_client;
    auto request = client->post(u"/api/v1/loyalty/points/redeem"_s, std::move(body),
                                loyaltyWriteOptions(idempotencyKey));
    HttpResponse response = co_await std::move(request);
    co_return std::move(response.body);
}

QCoro::Task<Json> LoyaltyApi::cancelRedemption(QString redemptionId)
{
    const QString path = ApiConstants::loyaltyCancelRedemption(redemptionId);
    auto client = m_client;
    auto request = client->post(path);
    HttpResponse response = co_await std::move(request);
    co_return std::move(response.body);
}

const Provider<std::shared_ptr<LoyaltyApi>> loyaltyApiProvider(
    [](Ref &ref) { return std::make_shared<LoyaltyApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{u"loyaltyApiProvider"_s});

} // namespace kelvra
