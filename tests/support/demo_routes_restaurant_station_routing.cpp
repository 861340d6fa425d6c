// Demo routes of the bistro's kitchen station setup: the stations (inactive ones on request)
// with their writes kept for this backend's life, and each station's menu routing, which is
// the menu items' "primary_station_id" as the menu routes keep it, so an order sent after a
// routing change names the new station on its lines. A repeated "Idempotency-Key" on a create
// answers its first result.

#include "foundation/utils/json.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QUrlQuery>

#include <algorithm>
#include <memory>
#include <string>

namespace kelvra::test {

namespace {

struct DemoStationBook {
    Json stations = Json::array();
    int nextId = 100;
    QHash<QByteArray, FakeResponse> created;
};

FakeResponse demoStationOk(Json data, int status = 200)
{
    return FakeResponse::json(status, Json{{"data", std::move(data)}});
}

FakeResponse demoStationInvalid(const char *field, const char *message)
{
    return FakeResponse::json(
        422, Json{{"message", message}, {"errors", {{field, Json::array({message})}}}});
}

Json *demoStationFind(DemoStationBook &book, const QString &id)
{
    for (Json &station : book.stations) {
        if (json::toQString(station["id"]) == id)
            return &station;
    }
    return nullptr;
}

// A request to the menu routes with the caller's headers.
FakeResponse demoStationAskMenu(FakeBackend &restaurant, const RecordedRequest &outer,
                                const QByteArray &method, const QString &path,
                                const QString &query = {}, const Json &body = Json())
{
    RecordedRequest inner;
    inner.method = method;
    inner.path = path;
    inner.rawPath = path.toUtf8();
    inner.query = QUrlQuery(query);
    inner.rawQuery = query.toUtf8();
    inner.headers = outer.headers;
    if (!body.is_null()) {
        inner.body = json::dump(body);
        inner.headers["content-type"] = "application/json";
    }
    return restaurant.dispatch(inner);
}

// Every menu item the menu routes serve now, page by page.
Json demoStationMenuItems(FakeBackend &restaurant, const RecordedRequest &request)
{
    Json all = Json::array();
    for (int page = 1; page < 100; ++page) {
        const FakeResponse answer =
            demoStationAskMenu(restaurant, request, "GET", QStringLiteral("/api/v1/menu-items"),
                               QStringLiteral("page=") + QString::number(page));
        const Json &items = json::member(answer.body, "data");
        if (answer.status != 200 || !items.is_array() || items.empty())
            break;
        for (const Json &item : items)
            all.push_back(item);
        const Json &lastPage = json::member(json::member(answer.body, "meta"), "last_page");
        if (!lastPage.is_number() || page >= lastPage.get<int>())
            break;
    }
    return all;
}

// The station with its counts: items routed to it, none waiting.
Json demoStationServed(const Json &station, const Json &items)
{
    Json served = station;
    served["routed_item_count"] =
        static_cast<int>(std::count_if(items.begin(), items.end(), [&station](const Json &item) {
            return json::member(item, "primary_station_id") == json::member(station, "id");
        }));
    if (!served.contains("pending_ticket_count"))
        served["pending_ticket_count"] = 0;
    return served;
}

const char *const kDemoStationKeys[] = {"name",     "display_name", "type",
                                        "position", "is_active",    "output_mode"};

std::optional<FakeResponse> demoStationTake(Json &station, const Json &body, bool creating)
{
    const Json &name = json::member(body, "name");
    if ((creating || body.contains("name")) &&
        (!name.is_string() || json::toQString(name).trimmed().isEmpty()))
        return demoStationInvalid("name", "The name field is required.");
    const Json &position = json::member(body, "position");
    if (body.contains("position") && !position.is_number_integer())
        return demoStationInvalid("position", "The position must be an integer.");
    for (const char *key : kDemoStationKeys) {
        if (body.contains(key))
            station[key] = json::member(body, key);
    }
    if (station["position"].is_number_integer())
        station["sort_order"] = station["position"];
    return std::nullopt;
}

} // namespace

Json demoBistroStationSetupAtStart()
{
    // The settings routes' stations with their preparation areas and display order.
    const char *const types[] = {"grill", "cold", "bar", "dessert", "expo"};
    Json stations = demoBistroAllKitchenStations();
    int at = 0;
    for (Json &station : stations) {
        station["type"] = types[std::min(at, 4)];
        station["sort_order"] = station["display_order"];
        station["position"] = station["display_order"];
        ++at;
    }
    return stations;
}

void registerDemoRestaurantStationRoutingRoutes(FakeBackend &restaurant)
{
    auto book = std::make_shared<DemoStationBook>();
    book->stations = demoBistroStationSetupAtStart();
    FakeBackend *backend = &restaurant;

    restaurant.on(
        "GET", QStringLiteral("/api/v1/kitchen/stations"),
        demoBistroRoute([book, backend](const RecordedRequest &request, const RouteParams &) {
            const bool all =
                request.queryValue(QStringLiteral("active_only")) == QLatin1String("false");
            const Json items = demoStationMenuItems(*backend, request);
            Json shown = Json::array();
            for (const Json &station : book->stations) {
                if (all || json::member(station, "is_active") == Json(true))
                    shown.push_back(demoStationServed(station, items));
            }
            return demoStationOk(std::move(shown));
        }));
    restaurant.on(
        "POST", QStringLiteral("/api/v1/kitchen/stations"),
        demoBistroRoute([book](const RecordedRequest &request, const RouteParams &) {
            const QByteArray key = request.header("Idempotency-Key");
            if (!key.isEmpty() && book->created.contains(key))
                return book->created.value(key);
            const std::optional<Json> body = demoObjectBody(request);
            if (!body)
                return FakeResponse::json(400, Json{{"message", "The body must be an object."}});
            Json station{{"id", "ks-" + std::to_string(++book->nextId)},
                         {"name", nullptr},
                         {"restaurant_id", demo::kBistroId},
                         {"type", "other"},
                         {"output_mode", "kds_only"},
                         {"position", 0},
                         {"sort_order", 0},
                         {"is_active", true},
                         {"pending_ticket_count", 0}};
            if (std::optional<FakeResponse> refusal = demoStationTake(station, *body, true))
                return std::move(*refusal);
            book->stations.push_back(station);
            FakeResponse answer = demoStationOk(demoStationServed(station, Json::array()), 201);
            if (!key.isEmpty())
                book->created.insert(key, answer);
            return answer;
        }));
    restaurant.on("PUT", QStringLiteral("/api/v1/kitchen/stations/:id"),
                  demoBistroWriteRoute([book](const Json &body, const RouteParams &params) {
                      Json *station = demoStationFind(*book, params.value("id"));
                      if (!station)
                          return FakeResponse::json(404, Json{{"message", "Station not found."}});
                      Json changed = *station;
                      if (std::optional<FakeResponse> refusal =
                              demoStationTake(changed, body, false))
                          return std::move(*refusal);
                      *station = changed;
                      return demoStationOk(demoStationServed(*station, Json::array()));
                  }));
    restaurant.on("DELETE", QStringLiteral("/api/v1/kitchen/stations/:id"),
                  demoBistroRoute([book](const RecordedRequest &, const RouteParams &params) {
                      Json kept = Json::array();
                      bool found = false;
                      for (const Json &station : book->stations) {
                          if (json::toQString(json::member(station, "id")) == params.value("id"))
                              found = true;
                          else
                              kept.push_back(station);
                      }
                      if (!found)
                          return FakeResponse::json(404, Json{{"message", "Station not found."}});
                      book->stations = std::move(kept);
                      return FakeResponse::json(200, Json{{"message", "Station deleted."}});
                  }));

    restaurant.on(
        "GET", QStringLiteral("/api/v1/kitchen/stations/:id/routing"),
        demoBistroRoute([book, backend](const RecordedRequest &request, const RouteParams &params) {
            if (!demoStationFind(*book, params.value("id")))
                return FakeResponse::json(404, Json{{"message", "Station not found."}});
            Json rows = Json::array();
            for (const Json &item : demoStationMenuItems(*backend, request))
                rows.push_back(
                    Json{{"id", json::member(item, "id")},
                         {"name", json::member(item, "name")},
                         {"category_id", json::member(item, "category_id")},
                         {"primary_station_id", json::member(item, "primary_station_id")}});
            return demoStationOk(std::move(rows));
        }));
    // The items sent route here; items routed here and not sent fall back to the default.
    restaurant.on(
        "PUT", QStringLiteral("/api/v1/kitchen/stations/:id/routing"),
        demoBistroRoute([book, backend](const RecordedRequest &request, const RouteParams &params) {
            const QString stationId = params.value("id");
            if (!demoStationFind(*book, stationId))
                return FakeResponse::json(404, Json{{"message", "Station not found."}});
            const std::optional<Json> body = demoObjectBody(request);
            const Json &ids = body ? json::member(*body, "menu_item_ids") : Json();
            if (!ids.is_array())
                return demoStationInvalid("menu_item_ids", "The menu item ids must be a list.");
            const Json items = demoStationMenuItems(*backend, request);
            for (const Json &item : items) {
                const bool chosen =
                    std::find(ids.begin(), ids.end(), json::member(item, "id")) != ids.end();
                const bool here =
                    json::toQString(json::member(item, "primary_station_id")) == stationId;
                if (chosen == here)
                    continue;
                const Json route = chosen ? Json(stationId.toStdString()) : Json();
                demoStationAskMenu(*backend, request, "PUT",
                                   QStringLiteral("/api/v1/menu-items/") +
                                       json::toQString(json::member(item, "id")),
                                   {}, Json{{"primary_station_id", route}});
            }
            return FakeResponse::json(200, Json{{"message", "Routing saved."}});
        }));
}

} // namespace kelvra::test
