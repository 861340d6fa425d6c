#pragma once
// The restaurant dashboard's one call: the overview of a period, over the restaurant
// connection (which names the restaurant in "X-Restaurant-Id").

#include "data/models/restaurant/restaurant_dashboard_overview.h"
#include "foundation/state/provider.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class RestaurantDashboardApi {
public:
    explicit RestaurantDashboardApi(std::shared_ptr<ApiClient> client);

    static QString missingMessage() { return QStringLiteral("Dashboard data was not returned"); }

    // `from` and `to` as "yyyy-MM-dd", both inclusive. An answer without a "data" map raises
    // a state error with missingMessage().
    QCoro::Task<RestaurantDashboardOverview> overview(QString from, QString to);

private:
    std::shared_ptr<ApiClient> m_client;
};

// Made again when the restaurant client is replaced.
extern const Provider<std::shared_ptr<RestaurantDashboardApi>> restaurantDashboardApiProvider;

} // namespace kelvra
