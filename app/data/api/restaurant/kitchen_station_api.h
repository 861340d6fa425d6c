#pragma once
// The kitchen stations of the selected restaurant (the restaurant client adds its
// "X-Restaurant-Id"). Only the list so far.

#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class KitchenStationApi {
public:
    explicit KitchenStationApi(std::shared_ptr<ApiClient> client);

    static QString stationsPath() { return RestaurantApiEndpoints::kitchenStations(); }

    // GET the stations: the answer body (stations under "data" or "stations"), an empty
    // object for an answer without a body; FormatException for a body that is not an object.
    // The server lists active stations only unless `includeInactive` sends active_only=false.
    QCoro::Task<Json> list(bool includeInactive = false);

private:
    std::shared_ptr<ApiClient> m_client;
};

// Over the restaurant client; rebuilt with it.
extern const Provider<std::shared_ptr<KitchenStationApi>> kitchenStationApiProvider;

} // namespace kelvra
