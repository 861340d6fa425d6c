#pragma once
// The restaurant loyalty programme's set-up page: tiers, rewards and figures read together, and
// a new tier or reward. A load clears the error, and a failure keeps what is shown; of
// overlapping loads the newest lands. A create clears the error, runs, reloads and reports
// true. Store-scoped: a forgotten store's answers never land.

#include "data/models/restaurant/restaurant_loyalty_records.h"
#include "features/restaurant/common/state/restaurant_saving_notifier.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class RestaurantLoyaltyApi;

struct RestaurantLoyaltyState {
    QList<RestaurantLoyaltyTier> tiers;
    QList<RestaurantLoyaltyReward> rewards;
    RestaurantLoyaltyStats stats;
    bool isLoading = false;
    bool isSaving = false;
    std::optional<QString> error;
    bool operator==(const RestaurantLoyaltyState &) const = default;
};

class RestaurantLoyaltyNotifier final : public RestaurantSavingNotifier<RestaurantLoyaltyState> {
public:
    explicit RestaurantLoyaltyNotifier(std::shared_ptr<RestaurantLoyaltyApi> api);

    QCoro::Task<> load();
    QCoro::Task<bool> createTier(Json fields);
    QCoro::Task<bool> createReward(Json fields);
    void clearError();
    void forget();

    // The tier dialog's texts as sent: the trimmed name; the threshold as a whole number, else
    // 0; the multiplier as a number (a whole one stays whole), else the whole number 1.
    static Json tierFields(const QString &name, const QString &threshold,
                           const QString &multiplier);
    // The reward dialog's texts as sent: the trimmed name and description, both even when
    // empty; the cost as a whole number, else 100.
    static Json rewardFields(const QString &name, const QString &description, const QString &cost);

private:
    using Call = std::function<QCoro::Task<Json>()>;
    QCoro::Task<bool> wrap(Call call);
    std::shared_ptr<RestaurantLoyaltyApi> m_api;
    LatestLoad m_loads;
};

extern const NotifierProvider<RestaurantLoyaltyNotifier> restaurantLoyaltyProvider;

} // namespace kelvra
