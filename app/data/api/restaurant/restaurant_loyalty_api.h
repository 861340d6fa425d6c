#pragma once
// The restaurant backend's loyalty programme set-up: its figures, rewards and tiers, and a new
// reward or tier. Not the retail loyalty client: nothing here reaches the retail backend.

#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class RestaurantLoyaltyApi {
public:
    explicit RestaurantLoyaltyApi(std::shared_ptr<ApiClient> client);

    // Each answer's body as sent; an empty map for an empty body.
    QCoro::Task<Json> stats();
    QCoro::Task<Json> listRewards();
    QCoro::Task<Json> listTiers();
    QCoro::Task<Json> createReward(Json fields);
    QCoro::Task<Json> createTier(Json fields);

private:
    std::shared_ptr<ApiClient> m_client;
};

// Made again when the restaurant client is replaced.
extern const Provider<std::shared_ptr<RestaurantLoyaltyApi>> restaurantLoyaltyApiProvider;

} // namespace kelvra
