#include "data/repositories/loyalty_repository.h"

#include "data/api/endpoints/loyalty_api.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The "data" object a write answers with.
const Json &loyaltyRecordData(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw FormatException(QString::fromLatin1(kLoyaltyInvalidAnswerMessage));
    return data;
}

template<typename Record> LoyaltyPage<Record> loyaltyPage(const Json &answer)
{
    LoyaltyPage<Record> page;
    const Json &data = json::member(answer, "data");
    if (!data.is_array())
        return page;
    for (const Json &element : data) {
        if (element.is_object())
            page.items << Record::fromJson(element);
    }
    return page;
}

} // namespace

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

QCoro::Task<LoyaltyProgram> LoyaltyRepository::updateSettings(LoyaltyProgram program)
{
    auto api = m_api;
    auto request = api->updateSettings(program.toUpdateJson());
    const Json body = co_await std::move(request);
    Json data = json::member(body, "data");
    if (!data.is_object()) {
        auto reading = getSettings();
        co_return co_await std::move(reading);
    }
    // A server that does not echo the mode still keeps the one sent.
    const std::string mode = program.redemptionMode.toStdString();
    if (json::member(data, "settings").is_object()) {
        Json &settings = data["settings"];
        if (!settings.contains("redemption_mode"))
            settings["redemption_mode"] = mode;
    } else if (!data.contains("redemption_mode")) {
        data["redemption_mode"] = mode;
    }
    co_return LoyaltyProgram::fromJson(data);
}

QCoro::Task<LoyaltyPage<LoyaltyTier>> LoyaltyRepository::getTiers()
{
    auto api = m_api;
    auto request = api->getTiers();
    co_return loyaltyPage<LoyaltyTier>(co_await std::move(request));
}

QCoro::Task<LoyaltyPage<LoyaltyRule>> LoyaltyRepository::getRules()
{
    auto api = m_api;
    auto request = api->getRules();
    co_return loyaltyPage<LoyaltyRule>(co_await std::move(request));
}

QCoro::Task<LoyaltyPage<LoyaltyAccount>> LoyaltyRepository::getAccounts()
{
    auto api = m_api;
    auto request = api->getAccounts();
    co_return loyaltyPage<LoyaltyAccount>(co_await std::move(request));
}

QCoro::Task<LoyaltyTier> LoyaltyRepository::saveTier(Json body, std::optional<QString> tierId)
{
    auto api = m_api;
    auto request = api->saveTier(std::move(body), std::move(tierId));
    co_return LoyaltyTier::fromJson(loyaltyRecordData(co_await std::move(request)));
}

QCoro::Task<LoyaltyRule> LoyaltyRepository::saveRule(Json body, std::optional<QString> ruleId)
{
    auto api = m_api;
    auto request = api->saveRule(std::move(body), std::move(ruleId));
    co_return LoyaltyRule::fromJson(loyaltyRecordData(co_await std::move(request)));
}

QCoro::Task<LoyaltyReward> LoyaltyRepository::saveReward(Json body, std::optional<QString> rewardId)
{
    auto api = m_api;
    auto request = api->saveReward(std::move(body), std::move(rewardId));
    co_return LoyaltyReward::fromJson(loyaltyRecordData(co_await std::move(request)));
}

QCoro::Task<> LoyaltyRepository::deleteTier(QString tierId)
{
    auto api = m_api;
    auto request = api->deleteTier(std::move(tierId));
    co_await std::move(request);
}

QCoro::Task<> LoyaltyRepository::deleteRule(QString ruleId)
{
    auto api = m_api;
    auto request = api->deleteRule(std::move(ruleId));
    co_await std::move(request);
}

QCoro::Task<> LoyaltyRepository::deleteReward(QString rewardId)
{
    auto api = m_api;
    auto request = api->deleteReward(std::move(rewardId));
    co_await std::move(request);
}

QCoro::Task<LoyaltyTransaction> LoyaltyRepository::adjust(QString customerId, QString description,
                                                          qint64 points, QString idempotencyKey)
{
    auto api = m_api;
    auto request = api->adjust(std::move(customerId), points, std::move(description),
                               std::move(idempotencyKey));
    co_return LoyaltyTransaction::fromJson(loyaltyRecordData(co_await std::move(request)));
}

QCoro::Task<LoyaltyAccount> LoyaltyRepository::enroll(QString customerId, QString idempotencyKey)
{
    auto api = m_api;
    auto request = api->enroll(std::move(customerId), std::move(idempotencyKey));
    co_return LoyaltyAccount::fromJson(loyaltyRecordData(co_await std::move(request)));
}

QCoro::Task<LoyaltyReferral> LoyaltyRepository::createReferral(QString customerId,
                                                               std::optional<qint64> referrerPoints,
                                                               std::optional<qint64> referredPoints,
                                                               QString idempotencyKey)
{
    auto api = m_api;
    auto request = api->createReferral(std::move(customerId), referrerPoints, referredPoints,
                                       std::move(idempotencyKey));
    co_return LoyaltyReferral::fromJson(loyaltyRecordData(co_await std::move(request)));
}

QCoro::Task<LoyaltyAnalytics> LoyaltyRepository::getAnalytics()
{
    auto api = m_api;
    auto request = api->getAnalytics();
    const Json body = co_await std::move(request);
    const Json &data = json::member(body, "data");
    co_return data.is_object() ? LoyaltyAnalytics::fromJson(data) : LoyaltyAnalytics();
}

QCoro::Task<qint64> LoyaltyRepository::expirePoints()
{
    auto api = m_api;
    auto request = api->expirePoints();
    const Json body = co_await std::move(request);
    co_return loyaltyToInt(json::member(json::member(body, "data"), "expired"));
}

QCoro::Task<qint64> LoyaltyRepository::promotePending()
{
    auto api = m_api;
    auto request = api->promotePending();
    const Json body = co_await std::move(request);
    co_return loyaltyToInt(json::member(json::member(body, "data"), "promoted"));
}

const Provider<std::shared_ptr<LoyaltyRepository>> loyaltyRepositoryProvider(
    [](Ref &ref) { return std::make_shared<LoyaltyRepository>(ref.watch(loyaltyApiProvider)); },
    ProviderOptions{u"loyaltyRepositoryProvider"_s, false, {QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
