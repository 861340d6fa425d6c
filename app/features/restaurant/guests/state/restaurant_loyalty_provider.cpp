#include "features/restaurant/guests/state/restaurant_loyalty_provider.h"

#include "data/api/failure_sentence.h"
#include "data/api/restaurant/restaurant_loyalty_api.h"
#include "data/models/restaurant/service_board_records.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"

#include <QtCore/QRegularExpression>

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// A whole number typed, else none ("2.5", "" and "x" are none).
std::optional<qint64> typedWholeNumber(const QString &text)
{
    static const QRegularExpression whole(u"^-?\\d+$"_s);
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch())
        return std::nullopt;
    bool read = false;
    const qint64 value = trimmed.toLongLong(&read);
    return read ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

RestaurantLoyaltyNotifier::RestaurantLoyaltyNotifier(std::shared_ptr<RestaurantLoyaltyApi> api)
    : RestaurantSavingNotifier<RestaurantLoyaltyState>(RestaurantLoyaltyState{})
    , m_api(std::move(api))
{}

QCoro::Task<> RestaurantLoyaltyNotifier::load()
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    RestaurantLoyaltyState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    setState(std::move(loading));
    const auto api = m_api;
    auto tiering = api->listTiers();
    auto rewarding = api->listRewards();
    auto counting = api->stats();
    Json tiers;
    Json rewards;
    Json stats;
    std::exception_ptr failure;
    // All three end before the load does; the first failure fails it.
    for (auto *step : {&tiering, &rewarding, &counting}) {
        try {
            Json answer = co_await std::move(*step);
            (step == &tiering ? tiers : step == &rewarding ? rewards : stats) = std::move(answer);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    RestaurantLoyaltyState done = state();
    done.isLoading = false;
    if (failure) {
        done.error = failureSentence(failure);
    } else {
        done.tiers.clear();
        for (const Json &tier : restaurantLoyaltyList(serviceboard::dataOr(tiers, "tiers")))
            done.tiers.append(RestaurantLoyaltyTier::fromJson(tier));
        done.rewards.clear();
        for (const Json &reward : restaurantLoyaltyList(serviceboard::dataOr(rewards, "rewards")))
            done.rewards.append(RestaurantLoyaltyReward::fromJson(reward));
        const Json &data = json::member(stats, "data");
        const Json &figures = data.is_null() ? stats : data;
        done.stats =
            RestaurantLoyaltyStats::fromJson(figures.is_object() ? figures : Json::object());
    }
    setState(std::move(done));
}

QCoro::Task<bool> RestaurantLoyaltyNotifier::wrap(Call call)
{
    auto saving = saveStep<Json>(m_loads, std::move(call));
    if (!co_await std::move(saving))
        co_return false;
    co_await load();
    co_return true;
}

QCoro::Task<bool> RestaurantLoyaltyNotifier::createTier(Json fields)
{
    const auto api = m_api;
    auto creating = wrap([api, fields] { return api->createTier(fields); });
    co_return co_await std::move(creating);
}

QCoro::Task<bool> RestaurantLoyaltyNotifier::createReward(Json fields)
{
    const auto api = m_api;
    auto creating = wrap([api, fields] { return api->createReward(fields); });
    co_return co_await std::move(creating);
}

void RestaurantLoyaltyNotifier::clearError()
{
    if (auto cleared = withoutError(state(), &RestaurantLoyaltyState::error))
        setState(std::move(*cleared));
}

void RestaurantLoyaltyNotifier::forget()
{
    m_loads.forget();
    setState(RestaurantLoyaltyState{});
}

Json RestaurantLoyaltyNotifier::tierFields(const QString &name, const QString &threshold,
                                           const QString &multiplier)
{
    Json fields{{"name", name.trimmed().toStdString()},
                {"threshold", typedWholeNumber(threshold).value_or(0)}};
    if (const std::optional<qint64> whole = typedWholeNumber(multiplier))
        fields["multiplier"] = *whole;
    else if (const std::optional<double> real = json::parseRealText(multiplier.trimmed()))
        fields["multiplier"] = *real;
    else
        fields["multiplier"] = 1;
    return fields;
}

Json RestaurantLoyaltyNotifier::rewardFields(const QString &name, const QString &description,
                                             const QString &cost)
{
    return Json{{"name", name.trimmed().toStdString()},
                {"description", description.trimmed().toStdString()},
                {"points_cost", typedWholeNumber(cost).value_or(100)}};
}

const NotifierProvider<RestaurantLoyaltyNotifier> restaurantLoyaltyProvider(
    [](Ref &ref) {
        return std::make_shared<RestaurantLoyaltyNotifier>(ref.watch(restaurantLoyaltyApiProvider));
    },
    ProviderOptions{u"restaurantLoyaltyProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// The old restaurant's programme neither shows nor lands once the store is forgotten.
const StoreScopedForget
    kRestaurantLoyaltyForget(ForgetStage::repositories, 8,
                             [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                                 if (container->exists(restaurantLoyaltyProvider))
                                     container->notifier(restaurantLoyaltyProvider)->forget();
                                 co_return;
                             });

} // namespace

} // namespace kelvra
