// Demo routes of the bistro's kitchen display: a ticket for each station of every order that
// has lines out to the kitchen, whatever its payment (a settled order's ticket until it is
// bumped), built on each request from the floor's orders, so a line sent
// by an order call shows on its station's ticket at once. The stations themselves are served
// by the settings routes (GET /api/v1/kitchen/stations), whose list these tickets name.

#include "foundation/utils/json.h"
#include "support/demo_bistro_floor.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelvra::test {

namespace {

// An order taken back: the kitchen makes none of it.
bool demoKitchenOrderWithdrawn(const Json &order)
{
    return json::member(order, "status") == Json("cancelled") ||
           json::member(order, "status") == Json("voided");
}

// Paid, closed or refunded: the money is settled, the kitchen may still be making it (a counter
// order is paid before it is cooked).
bool demoKitchenOrderSettled(const Json &order)
{
    for (const char *status : {"completed", "paid", "closed", "refunded"}) {
        if (json::member(order, "status") == Json(status))
            return true;
    }
    return false;
}

// A line the kitchen has been sent and still makes (or has made).
bool demoKitchenLineOut(const Json &line)
{
    return json::member(line, "is_fired") == Json(true) &&
           json::member(line, "status") != Json("voided") &&
           json::member(line, "status") != Json("cancelled") &&
           json::member(line, "prep_station_id").is_string();
}

std::string demoKitchenStationName(const std::string &stationId)
{
    for (const Json &station : demoBistroKitchenStations()) {
        if (json::member(station, "id") == Json(stationId))
            return json::member(station, "name").get<std::string>();
    }
    return "Kitchen";
}

// "new" until a line is cooking, "ready" once every line is ready or served, "served" once
// every line is served.
std::string demoKitchenTicketStatus(const Json &lines)
{
    bool allServed = true;
    bool allDone = true;
    bool started = false;
    for (const Json &line : lines) {
        const std::string status = json::member(line, "status").get<std::string>();
        allServed = allServed && status == "served";
        allDone = allDone && (status == "ready" || status == "served");
        started = started || status == "cooking" || status == "preparing" || status == "ready";
    }
    if (allServed)
        return "served";
    if (allDone)
        return "ready";
    return started ? "in_progress" : "new";
}

Json demoKitchenTicketLine(const Json &line)
{
    Json modifiers = Json::array();
    for (const Json &modifier : json::member(line, "modifiers"))
        modifiers.push_back(Json{{"option_name", json::member(modifier, "name")},
                                 {"group_name", json::member(modifier, "group_name")},
                                 {"quantity", json::member(modifier, "quantity")}});
    return Json{{"id", "kti-" + json::member(line, "id").get<std::string>()},
                {"order_item_id", json::member(line, "id")},
                {"name", json::member(line, "menu_item_name")},
                {"quantity", json::member(line, "quantity")},
                {"seat", json::member(line, "seat_number")},
                {"modifiers", std::move(modifiers)},
                {"special_instructions", json::member(line, "notes")},
                {"status", json::member(line, "status")},
                {"started_at", nullptr},
                {"completed_at", json::member(line, "ready_at")}};
}

// The order's tickets, one per station in the order its lines first name them.
Json demoKitchenTicketsOf(const Json &order)
{
    std::vector<std::string> stations;
    std::map<std::string, Json> linesOf;
    for (const Json &line : json::member(order, "items")) {
        if (!demoKitchenLineOut(line))
            continue;
        const std::string station = json::member(line, "prep_station_id").get<std::string>();
        if (!linesOf.count(station)) {
            stations.push_back(station);
            linesOf[station] = Json::array();
        }
        linesOf[station].push_back(line);
    }
    Json tickets = Json::array();
    for (const std::string &station : stations) {
        const Json &lines = linesOf[station];
        // The ticket was printed when its first line went out.
        Json firedAt = json::member(lines.front(), "fired_at");
        for (const Json &line : lines) {
            if (json::member(line, "fired_at").is_string() && firedAt.is_string() &&
                json::member(line, "fired_at").get<std::string>() < firedAt.get<std::string>())
                firedAt = json::member(line, "fired_at");
        }
        Json items = Json::array();
        for (const Json &line : lines)
            items.push_back(demoKitchenTicketLine(line));
        tickets.push_back(
            Json{{"id", "kt-" + json::member(order, "id").get<std::string>() + "-" + station},
                 {"order_id", json::member(order, "id")},
                 {"order_number", json::member(order, "order_number")},
                 {"kitchen_station_id", station},
                 {"station", {{"id", station}, {"name", demoKitchenStationName(station)}}},
                 {"status", demoKitchenTicketStatus(lines)},
                 {"order_type", json::member(order, "order_type")},
                 {"table_id", json::member(order, "table_id")},
                 {"table_name", json::member(order, "table_name")},
                 {"server_name", json::member(order, "server_name")},
                 {"guest_count", json::member(order, "guest_count")},
                 {"items", std::move(items)},
                 {"is_fired", true},
                 {"printed_at", firedAt},
                 {"fired_at", firedAt},
                 {"priority", 5}});
    }
    return tickets;
}

Json demoKitchenTickets(const DemoBistroFloor &floor, const std::string *onlyStation)
{
    Json tickets = Json::array();
    for (const Json &order : floor.orders) {
        if (demoKitchenOrderWithdrawn(order))
            continue;
        for (Json &ticket : demoKitchenTicketsOf(order)) {
            // A settled order's ticket leaves the kitchen once it is bumped.
            if (demoKitchenOrderSettled(order) && ticket["status"] == Json("served"))
                continue;
            if (!onlyStation || ticket["kitchen_station_id"] == Json(*onlyStation))
                tickets.push_back(std::move(ticket));
        }
    }
    return tickets;
}

} // namespace

void registerDemoRestaurantKitchenRoutes(FakeBackend &restaurant,
                                         std::shared_ptr<DemoBistroFloor> floor)
{
    restaurant.on(
        "GET", QStringLiteral("/api/v1/kitchen/tickets"),
        demoBistroRoute([floor](const RecordedRequest &, const RouteParams &) {
            return FakeResponse::json(200, Json{{"data", demoKitchenTickets(*floor, nullptr)}});
        }));
    restaurant.on(
        "GET", QStringLiteral("/api/v1/kitchen/tickets/station/:station"),
        demoBistroRoute([floor](const RecordedRequest &, const RouteParams &params) {
            const std::string station = params.value(QStringLiteral("station")).toStdString();
            return FakeResponse::json(200, Json{{"data", demoKitchenTickets(*floor, &station)}});
        }));
}

} // namespace kelvra::test
