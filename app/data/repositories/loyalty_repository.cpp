#include "data/repositories/loyalty_repository.h"

#include "data/api/endpoints/loyalty_api.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

using namespace Qt::StringLiterals;

namespace kelvra {

LoyaltyRepository::LoyaltyRepository(std::shared_ptr<LoyaltyApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<LoyaltyProgram> LoyaltyRepository::getSettings()
{
    auto api = m_api;
    auto request = api->getSettings();
    const Json body = co_await std::move(request);
    co_return LoyaltyProgram::fromJson(json::member(body, "data"));
}

QCoro::Task<LoyaltyAccount> LoyaltyRepository::getAccount(QString customerId)
{
    auto api = m_api;
    auto request = api->getAccount(customerId);
    const Json body = co_await std::move(request);
    co_return LoyaltyAccount::fromJson(json::member(body, "data"));
}

QCoro::Task<QList<LoyaltyTransaction>> LoyaltyRepository::getTransactions(QString customerId)
{
    auto api = m_api;
    auto request = api->getTransactions(customerId, 1, kRecentTransactions);
    const Json body = co_await std::move(request);
    QList<LoyaltyTransaction> transactions;
    const Json &data = json::member(body, "data");
    if (!data.is_array())
        co_return transactions;
    for (const Json &element : data) {
        if (element.is_object())
            transactions << LoyaltyTransaction::fromJson(element);
    }
    co_return transactions;
}

QCoro::Task<QList<LoyaltyReward>> LoyaltyRepository::getRewards(std::optional<bool> active)
{
    auto api = m_api;
    auto request = api->getRewards(active);
    const Json body = co_await std::move(request);
    QList<LoyaltyReward> rewards;
    const Json &data = json::member(body, "data");
    if (!data.is_array())
        co_return rewards;
    for (const Json &element : data) {
        if (element.is_object())
            rewards << LoyaltyReward::fromJson(element);
    }
    co_return rewards;
}

QCoro::Task<LoyaltyRedemption> LoyaltyRepository::redeemReward(QString customerId, QString rewardId,
                                                               QString idempotencyKey)
{
    auto api = m_api;
    auto request = api->redeemReward(customerId, rewardId, idempotencyKey);
    const Json body = co_await std::move(request);
    co_return loyaltyRedemptionFromJson(json::member(body, "data"));
}

QCoro::Task<LoyaltyRedemption> LoyaltyRepository::redeemPoints(QString customerId, qint64 points,
                                                               double eligibleAmount,
                                                               QString idempotencyKey)
{
    auto api = m_api;
    auto request = api->redeemPoints(customerId, points, eligibleAmount, idempotencyKey);
    const Json body = co_await std::move(request);
    co_return loyaltyRedemptionFromJson(json::member(body, "data"));
}

QCoro::Task<LoyaltyRedemption> LoyaltyRepository::cancelRedemption(QString redemptionId)
{
    auto api = m_api;
    auto request = api->cancelRedemption(redemptionId);
    const Json body = co_await std::move(request);
    co_return loyaltyRedemptionFromJson(json::member(body, "data"));
}

const Provider<std::shared_ptr<LoyaltyRepository>> loyaltyRepositoryProvider(
    [](Ref &ref) { return std::make_shared<LoyaltyRepository>(ref.watch(loyaltyApiProvider)); },
    ProviderOptions{u"loyaltyRepositoryProvider"_s, false, {QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
