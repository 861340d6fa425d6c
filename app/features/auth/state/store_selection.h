#pragma once
// Selecting a store on either backend: a retail store (with the store-scoped token exchange)
// or a restaurant on its own backend, the shared-terminal guard before any selection, and the
// selected restaurant's name, currency and time zone. A selection that fails puts back the
// session keys it had read first (see store_selection.cpp).

#include "data/models/platform_models.h"
#include "data/models/restaurant/restaurant_localization.h"
#include "data/models/staff_model.h"
#include "data/models/store_model.h"
#include "data/models/unified_store.h"
#include "foundation/utils/json.h"

#include <qcoro/qcorotask.h>

namespace kelvra {

class AuthFlowHost;
class RestaurantStaffModel;

class StoreSelection {
public:
    explicit StoreSelection(AuthFlowHost &host);

    // Each raises only when secure storage cannot be read by the shared-terminal guard.
    QCoro::Task<bool> selectUnifiedStore(UnifiedStore store);
    QCoro::Task<bool> selectPlatformStore(PlatformStore store);
    QCoro::Task<bool> selectStore(StoreModel store);
    // Raises "Restaurant currency or timezone is invalid." for an unusable profile.
    QCoro::Task<> refreshSelectedRestaurantProfile(RestaurantLocalization profile);
    // The profile read from the restaurant's backend; a failure becomes the error text.
    QCoro::Task<> refreshRestaurantLocalization();

    // True, with the refusal as the error text, while a restaurant's shared terminal has a
    // staff session: then no store may be selected or switched to.
    QCoro::Task<bool> hasRestaurantPosSession();
    // The restaurant staff member as the session shows them.
    static StaffModel restaurantStaffIdentity(const RestaurantStaffModel &staff);

private:
    QCoro::Task<bool> selectRestaurantStore(UnifiedStore store);
    QCoro::Task<> stopNotificationsForStoreSwitch();

    AuthFlowHost &m_host;
};

} // namespace kelvra
