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

QCoro::Task<Json> LoyaltyApi::updateSettings(Json body)
{
    auto call = putJson(m_client, u"/api/v1/loyalty/settings"_s, std::move(body));
    co_return co_await std::move(call);
}

namespace {

ApiClient::QueryParameters loyaltyFirstPage(int perPage)
{
    return {{u"page"_s, u"1"_s}, {u"per_page"_s, QString::number(perPage)}};
}

QCoro::Task<Json> loyaltySave(std::shared_ptr<ApiClient> client, QString listPath, QString path,
                              Json body, bool creating)
{
    if (creating) {
        auto call = postJson(client, listPath, std::move(body));
        co_return co_await std::move(call);
    }
    auto call = putJson(client, path, std::move(body));
    co_return co_await std::move(call);
}

} // namespace

QCoro::Task<Json> LoyaltyApi::getTiers()
{
    auto call = getJson(m_client, u"/api/v1/loyalty/tiers"_s, answerAsSent, loyaltyFirstPage(100));
    co_return co_await std::move(call);
}

QCoro::Task<Json> LoyaltyApi::getRules()
{
    auto call = getJson(m_client, u"/api/v1/loyalty/rules"_s, answerAsSent, loyaltyFirstPage(100));
    co_return co_await std::move(call);
}

QCoro::Task<Json> LoyaltyApi::getAccounts()
{
    auto call =
        getJson(m_client, u"/api/v1/loyalty/accounts"_s, answerAsSent, loyaltyFirstPage(50));
    co_return co_await std::move(call);
}

QCoro::Task<Json> LoyaltyApi::saveTier(Json body, std::optional<QString> tierId)
{
    return loyaltySave(m_client, u"/api/v1/loyalty/tiers"_s,
                       tierId ? ApiConstants::loyaltyTier(*tierId) : QString(), std::move(body),
                       !tierId);
}

QCoro::Task<Json> LoyaltyApi::saveRule(Json body, std::optional<QString> ruleId)
{
    return loyaltySave(m_client, u"/api/v1/loyalty/rules"_s,
                       ruleId ? ApiConstants::loyaltyRule(*ruleId) : QString(), std::move(body),
                       !ruleId);
}

QCoro::Task<Json> LoyaltyApi::saveReward(Json body, std::optional<QString> rewardId)
{
    return loyaltySave(m_client, u"/api/v1/loyalty/rewards"_s,
                       rewardId ? ApiConstants::loyaltyReward(*rewardId) : QString(),
                       std::move(body), !rewardId);
}

QCoro::Task<> LoyaltyApi::deleteTier(QString tierId)
{
    auto call = deleteJson(m_client, ApiConstants::loyaltyTier(tierId));
    co_await std::move(call);
}

QCoro::Task<> LoyaltyApi::deleteRule(QString ruleId)
{
    auto call = deleteJson(m_client, ApiConstants::loyaltyRule(ruleId));
    co_await std::move(call);
}

QCoro::Task<> LoyaltyApi::deleteReward(QString rewardId)
{
    auto call = deleteJson(m_client, ApiConstants::loyaltyReward(rewardId));
    co_await std::move(call);
}

QCoro::Task<Json> LoyaltyApi::adjust(QString customerId, qint64 points, QString description,
                                     QString idempotencyKey)
{
    const QString path = ApiConstants::loyaltyAdjust(customerId);
    Json body = Json::object();
    body["points"] = points;
    body["description"] = description.toStdString();
    auto call = postJson(m_client, path, std::move(body), answerAsSent,
                         idempotentWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> LoyaltyApi::enroll(QString customerId, QString idempotencyKey)
{
    const QString path = ApiConstants::loyaltyEnroll(customerId);
    auto call = postJson(m_client, path, {}, answerAsSent, idempotentWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> LoyaltyApi::createReferral(QString customerId,
                                             std::optional<qint64> referrerPoints,
                                             std::optional<qint64> referredPoints,
                                             QString idempotencyKey)
{
    const QString path = ApiConstants::loyaltyReferrals(customerId);
    Json body = Json::object();
    if (referrerPoints)
        body["referrer_points"] = *referrerPoints;
    if (referredPoints)
        body["referred_points"] = *referredPoints;
    auto call = postJson(m_client, path, std::move(body), answerAsSent,
                         idempotentWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> LoyaltyApi::getAnalytics()
{
    auto call = getJson(m_client, u"/api/v1/loyalty/analytics"_s);
    co_return co_await std::move(call);
}

QCoro::Task<Json> LoyaltyApi::expirePoints()
{
    auto call = postJson(m_client, u"/api/v1/loyalty/maintenance/expire"_s);
    co_return co_await std::move(call);
}

QCoro::Task<Json> LoyaltyApi::promotePending()
{
    auto call = postJson(m_client, u"/api/v1/loyalty/maintenance/promote-pending"_s);
    co_return co_await std::move(call);
}

const Provider<std::shared_ptr<LoyaltyApi>> loyaltyApiProvider(
    [](Ref &ref) { return std::make_shared<LoyaltyApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{u"loyaltyApiProvider"_s});

} // namespace kelvra
