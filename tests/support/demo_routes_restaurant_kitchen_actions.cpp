// Demo routes of what the bistro's kitchen does with its tickets: the all-day counts of the
// dishes still to make, and start, ready, bump, recall and requeue of a ticket. An action moves
// the ticket's lines on the floor's order (preparing, ready, served, back to ready or sent), so
// the ticket lists built from the orders show it at once. A repeated "Idempotency-Key" answers
// its first result again and changes nothing.

#include "foundation/utils/json.h"
#include "support/demo_bistro_floor.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QDateTime>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kelvra::test {

namespace {

struct DemoKitchenActionBook {
    std::shared_ptr<DemoBistroFloor> floor;
    // Tickets taken back from the pass, until they are requeued or bumped again.
    std::set<std::string> recalled;
    // A ticket's own times, by ticket id: "started_at", "bumped_at", "recalled_at".
    std::map<std::string, Json> times;
    // An action's key: the path it went to and its first answer.
    std::map<std::string, std::pair<QByteArray, FakeResponse>> keyedAnswers;
};

// Every order but one taken back: a paid order's lines are still the kitchen's to make.
bool demoKitchenActionOrderOpen(const Json &order)
{
    return json::member(order, "status") != Json("cancelled") &&
           json::member(order, "status") != Json("voided");
}

bool demoKitchenActionLineOut(const Json &line)
{
    return json::member(line, "is_fired") == Json(true) &&
           json::member(line, "status") != Json("voided") &&
           json::member(line, "status") != Json("cancelled") &&
           json::member(line, "prep_station_id").is_string();
}

std::string demoKitchenActionTicketId(const Json &order, const std::string &station)
{
    return "kt-" + json::member(order, "id").get<std::string>() + "-" + station;
}

// The order and station of a ticket id; a null order when no open order has it.
std::pair<Json *, std::string> demoKitchenActionFind(DemoBistroFloor &floor, const std::string &id)
{
    for (Json &order : floor.orders) {
        if (!demoKitchenActionOrderOpen(order))
            continue;
        for (const Json &line : order["items"]) {
            if (!demoKitchenActionLineOut(line))
                continue;
            const std::string station = json::member(line, "prep_station_id").get<std::string>();
            if (demoKitchenActionTicketId(order, station) == id)
                return {&order, station};
        }
    }
    return {nullptr, {}};
}

std::vector<Json *> demoKitchenActionLines(Json &order, const std::string &station)
{
    std::vector<Json *> lines;
    for (Json &line : order["items"]) {
        if (demoKitchenActionLineOut(line) && line["prep_station_id"] == Json(station))
            lines.push_back(&line);
    }
    return lines;
}

// As the ticket lists derive it from the lines, with a recall on top.
std::string demoKitchenActionStatus(const DemoKitchenActionBook &book, const std::string &id,
                                    const std::vector<Json *> &lines)
{
    if (book.recalled.count(id))
        return "recalled";
    bool allServed = true;
    bool allDone = true;
    bool started = false;
    for (const Json *line : lines) {
        const std::string status = json::member((*line), "status").get<std::string>();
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

Json demoKitchenActionStationName(const std::string &station)
{
    for (const Json &known : demoBistroKitchenStations()) {
        if (json::member(known, "id") == Json(station))
            return json::member(known, "name");
    }
    return "Kitchen";
}

Json demoKitchenActionTicket(const DemoKitchenActionBook &book, const Json &order,
                             const std::string &station, const std::vector<Json *> &lines)
{
    const std::string id = demoKitchenActionTicketId(order, station);
    Json items = Json::array();
    Json firedAt = nullptr;
    for (const Json *line : lines) {
        const Json &fired = json::member((*line), "fired_at");
        if (fired.is_string() &&
            (!firedAt.is_string() || fired.get<std::string>() < firedAt.get<std::string>()))
            firedAt = fired;
        // The answer keeps the line's options, as the ticket reads do: a started steak is
        // still medium rare.
        Json modifiers = Json::array();
        for (const Json &modifier : json::member((*line), "modifiers"))
            modifiers.push_back(Json{{"option_name", json::member(modifier, "name")},
                                     {"group_name", json::member(modifier, "group_name")},
                                     {"quantity", json::member(modifier, "quantity")}});
        items.push_back(Json{{"id", "kti-" + json::member((*line), "id").get<std::string>()},
                             {"order_item_id", json::member((*line), "id")},
                             {"name", json::member((*line), "menu_item_name")},
                             {"quantity", json::member((*line), "quantity")},
                             {"seat", json::member((*line), "seat_number")},
                             {"modifiers", std::move(modifiers)},
                             {"special_instructions", json::member((*line), "notes")},
                             {"status", json::member((*line), "status")}});
    }
    Json ticket{{"id", id},
                {"order_id", json::member(order, "id")},
                {"order_number", json::member(order, "order_number")},
                {"kitchen_station_id", station},
                {"station", {{"id", station}, {"name", demoKitchenActionStationName(station)}}},
                {"status", demoKitchenActionStatus(book, id, lines)},
                {"order_type", json::member(order, "order_type")},
                {"table_id", json::member(order, "table_id")},
                {"table_name", json::member(order, "table_name")},
                {"server_name", json::member(order, "server_name")},
                {"guest_count", json::member(order, "guest_count")},
                {"items", std::move(items)},
                {"is_fired", true},
                {"printed_at", firedAt},
                {"fired_at", firedAt},
                {"priority", 5}};
    if (const auto times = book.times.find(id); times != book.times.end()) {
        for (const auto &[key, value] : times->second.items())
            ticket[key] = value;
    }
    return ticket;
}

std::string demoKitchenActionNow()
{
    return demoNowUtc().toString(Qt::ISODateWithMs).toStdString();
}

// What one action accepts and does to a ticket's lines; false when its status refuses it.
bool demoKitchenActionApply(DemoKitchenActionBook &book, const std::string &action,
                            const std::string &id, const std::string &status,
                            const std::vector<Json *> &lines)
{
    const auto setLines = [&lines](const char *to) {
        for (Json *line : lines)
            (*line)["status"] = to;
    };
    Json &times = book.times[id];
    if (action == "start") {
        if (status != "new")
            return false;
        setLines("preparing");
        times["started_at"] = demoKitchenActionNow();
    } else if (action == "ready") {
        if (status != "in_progress" && status != "new")
            return false;
        setLines("ready");
    } else if (action == "bump") {
        if (status != "new" && status != "in_progress" && status != "ready" && status != "recalled")
            return false;
        setLines("served");
        book.recalled.erase(id);
        times["bumped_at"] = demoKitchenActionNow();
    } else if (action == "recall") {
        if (status != "served")
            return false;
        setLines("ready");
        book.recalled.insert(id);
        times["recalled_at"] = demoKitchenActionNow();
    } else if (action == "requeue") {
        if (status != "recalled")
            return false;
        setLines("sent");
        book.recalled.erase(id);
        times.erase("started_at");
        times.erase("bumped_at");
    } else {
        return false;
    }
    return true;
}

FakeResponse demoKitchenActionAnswer(DemoKitchenActionBook &book, const std::string &action,
                                     const std::string &id)
{
    auto [order, station] = demoKitchenActionFind(*book.floor, id);
    if (!order)
        return FakeResponse::json(404, Json{{"message", "Kitchen ticket not found."}});
    const std::vector<Json *> lines = demoKitchenActionLines(*order, station);
    const std::string status = demoKitchenActionStatus(book, id, lines);
    if (!demoKitchenActionApply(book, action, id, status, lines))
        return FakeResponse::json(422, Json{{"message", "A " + status + " ticket cannot take the " +
                                                            action + " action."}});
    return FakeResponse::json(
        200, Json{{"data", demoKitchenActionTicket(book, *order, station, lines)}});
}

Json demoKitchenAllDay(const DemoBistroFloor &floor, const std::string *onlyStation)
{
    std::vector<std::string> names;
    std::map<std::string, std::pair<std::int64_t, std::set<std::string>>> counts;
    for (const Json &order : floor.orders) {
        if (!demoKitchenActionOrderOpen(order))
            continue;
        for (const Json &line : json::member(order, "items")) {
            if (!demoKitchenActionLineOut(line) || json::member(line, "status") == Json("served") ||
                (onlyStation && json::member(line, "prep_station_id") != Json(*onlyStation)))
                continue;
            const std::string name = json::member(line, "menu_item_name").get<std::string>();
            if (!counts.count(name))
                names.push_back(name);
            auto &[quantity, orders] = counts[name];
            quantity += json::member(line, "quantity").is_number()
                            ? json::member(line, "quantity").get<std::int64_t>()
                            : 1;
            orders.insert(json::member(order, "id").get<std::string>());
        }
    }
    Json items = Json::array();
    std::int64_t total = 0;
    std::set<std::string> allOrders;
    for (const std::string &name : names) {
        const auto &[quantity, orders] = counts[name];
        total += quantity;
        allOrders.insert(orders.begin(), orders.end());
        items.push_back(
            Json{{"name", name}, {"total_quantity", quantity}, {"order_count", orders.size()}});
    }
    return Json{
        {"items", std::move(items)}, {"total_items", total}, {"total_orders", allOrders.size()}};
}

} // namespace

void registerDemoRestaurantKitchenActionRoutes(FakeBackend &restaurant,
                                               std::shared_ptr<DemoBistroFloor> floor)
{
    const auto book = std::make_shared<DemoKitchenActionBook>();
    book->floor = std::move(floor);

    restaurant.on("GET", QStringLiteral("/api/v1/kitchen/all-day"),
                  demoBistroRoute([book](const RecordedRequest &request, const RouteParams &) {
                      const std::string station =
                          request.queryValue(QStringLiteral("station_id")).toStdString();
                      const bool filtered = request.hasQueryItem(QStringLiteral("station_id"));
                      return FakeResponse::json(
                          200, Json{{"data", demoKitchenAllDay(*book->floor,
                                                               filtered ? &station : nullptr)}});
                  }));

    for (const char *action : {"start", "ready", "bump", "recall", "requeue"}) {
        const std::string name = action;
        restaurant.on(
            "PUT", QStringLiteral("/api/v1/kitchen/tickets/:ticket/") + QString::fromLatin1(action),
            demoBistroRoute(
                [book, name](const RecordedRequest &request, const RouteParams &params) {
                    const std::string id = params.value(QStringLiteral("ticket")).toStdString();
                    const std::string key = request.header("Idempotency-Key").toStdString();
                    if (key.empty())
                        return demoKitchenActionAnswer(*book, name, id);
                    if (const auto seen = book->keyedAnswers.find(key);
                        seen != book->keyedAnswers.end()) {
                        if (seen->second.first != request.rawPath)
                            return FakeResponse::json(
                                422, Json{{"message", "This idempotency key was used for another "
                                                      "request."}});
                        return seen->second.second;
                    }
                    FakeResponse answer = demoKitchenActionAnswer(*book, name, id);
                    book->keyedAnswers.emplace(key, std::make_pair(request.rawPath, answer));
                    return answer;
                }));
    }
}

} // namespace kelvra::test
