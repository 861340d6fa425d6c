#pragma once
// The kitchen stations of a restaurant and their menu routing, as the settings screens manage
// them. Answers are handed back as bodies: callers read the stations with the kitchen records.
// Every request names the store the client was made for in "X-Restaurant-Id" (the restaurant
// client adds its own only when a request has none); without a store it sends none.

#include "data/api/request_options.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

class KitchenStationApi {
public:
    explicit KitchenStationApi(std::shared_ptr<ApiClient> client,
                               std::optional<QString> storeId = std::nullopt);

    static QString stationsPath() { return RestaurantApiEndpoints::kitchenStations(); }
    // "/api/v1/kitchen/stations/<id>", the id one encoded segment (an empty, "." or ".." id
    // throws InvalidPathArgument before anything is sent).
    static QString stationPath(const QString &stationId)
    {
        return RestaurantApiEndpoints::kitchenStation(stationId);
    }
    static QString routingPath(const QString &stationId)
    {
        return RestaurantApiEndpoints::kitchenStationRouting(stationId);
    }

    static QString invalidRoutingMessage()
    {
        return QStringLiteral("Invalid station menu routing response.");
    }

    // GET the stations: the answer body (stations under "data" or "stations"), an empty
    // object for an answer without a body; FormatException for a body that is not an object.
    // The server lists active stations only unless `includeInactive` sends active_only=false.
    QCoro::Task<Json> list(bool includeInactive = false);
    // POST {"name": name, ...fields}; a "name" among the fields replaces the first. The
    // answer body, or an empty object for none.
    QCoro::Task<Json> create(QString name, Json fields = Json::object());
    // PUT the fields to the station; the answer body, or an empty object for none.
    QCoro::Task<Json> update(QString stationId, Json fields);
    // DELETE the station ("delete" cannot be a C++ name); the answer body is not read.
    QCoro::Task<> remove(QString stationId);
    // GET the station's menu routing: the objects of the body's "data" list. FormatException
    // (invalidRoutingMessage()) when there is no body or "data" is no list; a row that is not
    // an object fails the read.
    QCoro::Task<QList<Json>> getRouting(QString stationId);
    // PUT {"menu_item_ids": [...]} to the routing; the answer body is not read.
    QCoro::Task<> saveRouting(QString stationId, QStringList menuItemIds);

    // The options of every request: "X-Restaurant-Id" with the store, when there is one.
    RequestOptions _options() const;

private:
    std::shared_ptr<ApiClient> m_client;
    std::optional<QString> m_storeId;
};

} // namespace kelvra
