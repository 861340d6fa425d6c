#include "data/api/endpoints/loyalty_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/api/json_call.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/constants/api_constants.h"
#include "foundation/state/ref.h"

using namespace Qt::StringLiterals;

namespace kelvra {

LoyaltyApi::LoyaltyApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> LoyaltyApi::getSettings()
{
    auto call = getJson(m_client, u"/api/v1/loyalty/settings"_s);
    co_return co_await std::move(call);
}

QCoro::Task<Json> LoyaltyApi::getAccount(QString customerId)
{
    const QString path = ApiConstants::loyaltyAccount(customerId);
    auto call = getJson(m_client, path);
    co_return co_await std::move(call);
}

QCoro::Task<Json> LoyaltyApi::getTransactions(QString customerId, int page, int perPage)
{
    const QString path = ApiConstants::loyaltyAccountTransactions(customerId);
    ApiClient::QueryParameters query{{u"page"_s, QString::number(page)},
                                     {u"per_page"_s, QString::number(perPage)}};
    auto call = getJson(m_client, path, answerAsSent, std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> LoyaltyApi::getRewards(std::optional<bool> active)
{
    ApiClient::QueryParameters query{{u"page"_s, u"1"_s}, {u"per_page"_s, u"100"_s}};
    if (active)
        query.push_back({u"active"_s, *active ? u"true"_s : u"false"_s});
    auto call = getJson(m_client, u"/api/v1/loyalty/rewards"_s, answerAsSent, std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> LoyaltyApi::redeemReward(QString customerId, QString rewardId,
                                           QString idempotencyKey)
{
    const QString path = ApiConstants::loyaltyRedeemReward(rewardId);
    Json body = Json::object();
    body["customer_id"] = customerId.toStdString();
    auto call = postJson(m_client, path, std::move(body), answerAsSent,
                         idempotentWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> LoyaltyApi::redeemPoints(QString customerId, qint64 points, double eligibleAmount,
                                           QString idempotencyKey)
{
    Json body = Json::object();
    body["customer_id"] = customerId.toStdString();
    body["points"] = points;
    body["eligible_amount"] = eligibleAmount;
    auto call = postJson(m_client, u"/api/v1/loyalty/points/redeem"_s, std::move(body),
                         answerAsSent, idempotentWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> LoyaltyApi::cancelRedemption(QString redemptionId)
{
    const QString path = ApiConstants::loyaltyCancelRedemption(redemptionId);
    auto call = postJson(m_client, path);
    co_return co_await std::move(call);
}

const Provider<std::shared_ptr<LoyaltyApi>> loyaltyApiProvider(
    [](Ref &ref) { return std::make_shared<LoyaltyApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{u"loyaltyApiProvider"_s});

} // namespace kelvra
