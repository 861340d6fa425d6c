#pragma once
// The account's stores across both backends: the retail stores of the account joined with the
// restaurants its token exchanges for, refreshed on request, and a restaurant added by hand.

#include "data/models/platform_models.h"
#include "data/models/unified_store.h"
#include "session/auth_state.h"

#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class AuthFlowHost;

class AccountStores {
public:
    struct RestaurantFanOut {
        QList<UnifiedStore> stores;
        std::optional<FlagMap> profileIncomplete;
    };

    explicit AccountStores(AuthFlowHost &host);

    QCoro::Task<> refreshPlatformStores();
    void appendRestaurantStore(UnifiedStore store);
    // The retail stores as entries followed by the restaurants; a failed exchange leaves the
    // retail ones. Takes what it needs at once: it may finish after the holder is gone.
    QCoro::Task<RestaurantFanOut> fanOutRestaurantLoad(QList<PlatformStore> platformStores);

private:
    AuthFlowHost &m_host;
};

} // namespace kelvra
