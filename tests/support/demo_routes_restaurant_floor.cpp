// Demo routes of the bistro's floor: two floors ("Main Dining", the default, and "Terrace"),
// three sections and twelve tables in every service state, the table actions of service, and
// the order and reservation calls those actions make. Writes change what later reads serve,
// for this backend's life; a fresh backend starts from the same floor again. Times are set
// relative to when the backend started, so guests seated "25 minutes ago" are so at start.

#include "foundation/utils/json.h"
#include "support/demo_bistro_book.h"
#include "support/demo_bistro_floor.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QDateTime>
#include <QtCore/QSet>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvra::test {

namespace {

const char *const kDemoFloorSince = "2026-01-05T09:00:00Z";
const char *const kDemoFloorMainId = "fp-1";
const char *const kDemoFloorTerraceId = "fp-2";

// The JSON texts of a table's status; "cleaning" is the record's own, never sent by the till.
const char *const kDemoFloorStatuses[] = {"available", "seated", "ordered",  "check_presented",
                                          "reserved",  "dirty",  "cleaning", "blocked"};
const char *const kDemoFloorShapes[] = {"square", "round", "rectangle", "oval"};

// What guests and their order put on a table, cleared when it is bussed.
const char *const kDemoFloorServiceKeys[] = {"current_order_id",
                                             "current_order_number",
                                             "current_order_status",
                                             "current_order_total",
                                             "current_order_subtotal",
                                             "unsent_item_count",
                                             "current_server_id",
                                             "server_name",
                                             "guest_count",
                                             "seated_at"};
const char *const kDemoFloorReservationKeys[] = {"reservation_id", "reservation_guest_name",
                                                 "reservation_party_size", "next_reservation_at"};

std::string demoFloorIso(qint64 secondsFromNow = 0)
{
    return demoNowUtc().addSecs(secondsFromNow).toString(Qt::ISODate).toStdString();
}

FakeResponse demoFloorOk(Json data, int status = 200)
{
    return FakeResponse::json(status, Json{{"data", std::move(data)}});
}

FakeResponse demoFloorInvalid(const char *field, const char *message)
{
    return FakeResponse::json(
        422, Json{{"message", message}, {"errors", {{field, Json::array({message})}}}});
}

FakeResponse demoFloorNotFound(const char *what)
{
    return FakeResponse::json(404, Json{{"message", std::string(what) + " not found"}});
}

template<std::size_t N> bool demoFloorIsOneOf(const Json &value, const char *const (&texts)[N])
{
    return value.is_string() &&
           std::any_of(std::begin(texts), std::end(texts), [&value](const char *t) {
               return value.get_ref<const std::string &>() == t;
           });
}

Json *demoFloorFind(Json &list, const Json &id, const char *key = "id")
{
    for (Json &entry : list) {
        if (entry[key] == id)
            return &entry;
    }
    return nullptr;
}

// An active bistro staff member's record, or null.
Json demoFloorActiveStaff(const Json &id)
{
    if (!id.is_string())
        return nullptr;
    for (const Json &member : demoBistroStaff()) {
        if (json::member(member, "id") == id && json::member(member, "status") == Json("active"))
            return member;
    }
    return nullptr;
}

std::string demoFloorStaffName(const Json &member)
{
    return json::member(member, "first_name").get<std::string>() + " " +
           json::member(member, "last_name").get<std::string>();
}

// Each section lists the tables that name it.
void demoFloorSettleSections(DemoBistroFloor &dining)
{
    for (Json &section : dining.sections) {
        Json ids = Json::array();
        for (const Json &table : dining.tables) {
            if (json::member(table, "section_id") == section["id"])
                ids.push_back(json::member(table, "id"));
        }
        section["table_ids"] = std::move(ids);
    }
}

void demoFloorClearService(Json &table)
{
    for (const char *key : kDemoFloorServiceKeys)
        table[key] = nullptr;
    table["last_activity_at"] = demoFloorIso();
    table["updated_at"] = demoFloorIso();
}

void demoFloorClearCombination(Json &table)
{
    table["is_combined"] = false;
    table["combined_table_ids"] = Json::array();
    table["combination_id"] = nullptr;
    table["is_combination_primary"] = false;
    table["combined_capacity"] = nullptr;
}

// The table that holds the order, or none.
Json *demoFloorTableOfOrder(DemoBistroFloor &dining, const Json &orderId)
{
    return demoFloorFind(dining.tables, orderId, "current_order_id");
}

// ---- the bistro's floor as a demo run starts ---------------------------------------------

Json demoFloorLayout()
{
    return Json{{"width", 1000},
                {"height", 800},
                {"background_image", nullptr},
                {"grid_size", 20},
                {"show_grid", true}};
}

Json demoFloorPlans()
{
    const auto plan = [](const char *id, const char *name, bool isDefault) {
        return Json{{"id", id},
                    {"name", name},
                    {"restaurant_id", demo::kBistroId},
                    {"is_active", true},
                    {"is_default", isDefault},
                    {"layout", demoFloorLayout()},
                    {"created_at", kDemoFloorSince},
                    {"updated_at", kDemoFloorSince}};
    };
    return Json::array(
        {plan(kDemoFloorMainId, "Main Dining", true), plan(kDemoFloorTerraceId, "Terrace", false)});
}

Json demoFloorSections()
{
    const auto section = [](const char *id, const char *name, const char *floorId, int order,
                            const char *color) {
        return Json{{"id", id},
                    {"name", name},
                    {"floor_plan_id", floorId},
                    {"sort_order", order},
                    {"is_active", true},
                    {"table_ids", Json::array()},
                    {"color", color},
                    {"icon", nullptr},
                    {"server_id", nullptr},
                    {"server_name", nullptr}};
    };
    return Json::array({section("sec-1", "Window", kDemoFloorMainId, 1, "#3366CC"),
                        section("sec-2", "Bar", kDemoFloorMainId, 2, "#CC6633"),
                        section("sec-3", "Patio", kDemoFloorTerraceId, 1, "#33AA66")});
}

Json demoFloorTables()
{
    struct Seat {
        const char *name;
        const char *floorId;
        const char *sectionId;
        const char *shape;
        int capacity;
        int x;
        int y;
        int width;
        int height;
    };
    // T1 to T4 by the windows, T5 to T8 by the bar, P1 to P4 on the terrace.
    const Seat seats[] = {
        {"T1", kDemoFloorMainId, "sec-1", "round", 2, 80, 80, 100, 100},
        {"T2", kDemoFloorMainId, "sec-1", "square", 4, 80, 260, 120, 120},
        {"T3", kDemoFloorMainId, "sec-1", "square", 4, 80, 460, 120, 120},
        {"T4", kDemoFloorMainId, "sec-1", "rectangle", 6, 300, 80, 200, 110},
        {"T5", kDemoFloorMainId, "sec-2", "round", 2, 640, 100, 100, 100},
        {"T6", kDemoFloorMainId, "sec-2", "square", 4, 640, 300, 120, 120},
        {"T7", kDemoFloorMainId, "sec-2", "rectangle", 4, 600, 540, 160, 100},
        {"T8", kDemoFloorMainId, "sec-2", "rectangle", 4, 780, 540, 160, 100},
        {"P1", kDemoFloorTerraceId, "sec-3", "round", 2, 100, 120, 100, 100},
        {"P2", kDemoFloorTerraceId, "sec-3", "round", 2, 300, 120, 100, 100},
        {"P3", kDemoFloorTerraceId, "sec-3", "oval", 6, 540, 100, 220, 130},
        {"P4", kDemoFloorTerraceId, "sec-3", "square", 4, 200, 420, 120, 120},
    };
    Json tables = Json::array();
    int number = 0;
    for (const Seat &seat : seats) {
        ++number;
        Json table{{"id", "tbl-" + std::to_string(number)},
                   {"name", seat.name},
                   {"number", std::to_string(number)},
                   {"floor_plan_id", seat.floorId},
                   {"section_id", seat.sectionId},
                   {"max_capacity", seat.capacity},
                   {"min_capacity", 1},
                   {"max_seats", seat.capacity + 2},
                   {"shape", seat.shape},
                   {"status", "available"},
                   {"position_x", seat.x},
                   {"position_y", seat.y},
                   {"width", seat.width},
                   {"height", seat.height},
                   {"rotation", 0}};
        for (const char *key : kDemoFloorServiceKeys)
            table[key] = nullptr;
        table["last_activity_at"] = nullptr;
        table["is_active"] = true;
        demoFloorClearCombination(table);
        table["is_reservable"] = true;
        for (const char *key : kDemoFloorReservationKeys)
            table[key] = nullptr;
        table["created_at"] = kDemoFloorSince;
        table["updated_at"] = kDemoFloorSince;
        tables.push_back(std::move(table));
    }
    return tables;
}

Json demoFloorOrder(const std::string &id, const Json &table, const Json &server,
                    const char *status, double subtotal, double tax, double total,
                    const std::string &createdAt)
{
    return Json{{"id", id},
                {"store_id", demo::kBistroId},
                {"order_number", id.substr(3)},
                {"server_id", server.is_object() ? json::member(server, "id") : Json("")},
                {"server_name", server.is_object() ? Json(demoFloorStaffName(server)) : Json("")},
                {"created_at", createdAt},
                {"order_type", "dine_in"},
                {"status", status},
                {"table_id", json::member(table, "id")},
                {"table_name", json::member(table, "name")},
                {"floor_plan_id", json::member(table, "floor_plan_id")},
                {"guest_count", json::member(table, "guest_count").is_number()
                                    ? json::member(table, "guest_count")
                                    : Json(1)},
                {"guest_names", Json::array()},
                {"items", Json::array()},
                {"currency", "MVR"},
                {"subtotal", subtotal},
                {"tax", tax},
                {"tax_label", "GST"},
                {"total", total},
                {"amount_paid", 0.0},
                {"amount_due", total},
                {"updated_at", createdAt}};
}

// Guests at `table` with their order, seated `minutesAgo`.
void demoFloorSeatAtStart(DemoBistroFloor &dining, Json &table, const char *tableStatus, int guests,
                          int serverNumber, int minutesAgo, const char *orderStatus,
                          double subtotal, double tax, double total)
{
    const Json server = demoFloorActiveStaff(Json(demo::bistroStaffId(serverNumber).toStdString()));
    const std::string orderId = "ro-" + std::to_string(dining.nextOrderNumber++);
    const std::string seatedAt = demoFloorIso(-60LL * minutesAgo);
    table["status"] = tableStatus;
    table["guest_count"] = guests;
    table["seated_at"] = seatedAt;
    table["current_server_id"] = json::member(server, "id");
    table["server_name"] = demoFloorStaffName(server);
    table["current_order_id"] = orderId;
    table["current_order_number"] = orderId.substr(3);
    table["current_order_status"] = orderStatus;
    table["current_order_subtotal"] = subtotal;
    table["current_order_total"] = total;
    table["unsent_item_count"] = std::string(orderStatus) == "open" ? 2 : 0;
    table["last_activity_at"] = demoFloorIso(-60LL * std::min(minutesAgo, 5));
    table["updated_at"] = table["last_activity_at"];
    dining.orders.push_back(
        demoFloorOrder(orderId, table, server, orderStatus, subtotal, tax, total, seatedAt));
}

std::shared_ptr<DemoBistroFloor> demoBistroFloorAtStart()
{
    auto dining = std::make_shared<DemoBistroFloor>();
    dining->plans = demoFloorPlans();
    dining->sections = demoFloorSections();
    dining->tables = demoFloorTables();
    Json &tables = dining->tables;
    // T2 has just ordered, T3's food is ready, T4 has its check; P4 sat down a moment ago.
    demoFloorSeatAtStart(*dining, tables[1], "seated", 3, 602, 25, "open", 350, 28, 378);
    demoFloorSeatAtStart(*dining, tables[2], "ordered", 4, 603, 50, "ready", 960, 76.8, 1036.8);
    demoFloorSeatAtStart(*dining, tables[3], "check_presented", 5, 602, 95, "served", 1700, 136,
                         1836);
    demoFloorSeatAtStart(*dining, tables[11], "seated", 2, 603, 10, "open", 120, 9.6, 129.6);

    Json &booked = tables[4];
    booked["status"] = "reserved";
    booked["reservation_id"] = "res-1";
    booked["reservation_guest_name"] = "Hawwa Nashid";
    booked["reservation_party_size"] = 2;
    booked["next_reservation_at"] = demoFloorIso(30 * 60);

    tables[5]["status"] = "dirty";
    tables[10]["status"] = "blocked";
    tables[10]["is_reservable"] = false;

    // T7 and T8 stand together for a large party.
    for (int i : {6, 7}) {
        Json &joined = tables[i];
        joined["is_combined"] = true;
        joined["combination_id"] = "comb-1";
        joined["combined_table_ids"] = Json::array({tables[i == 6 ? 7 : 6]["id"]});
        joined["is_combination_primary"] = i == 6;
        joined["combined_capacity"] = 8;
    }
    dining->nextCombination = 2;
    demoFloorSettleSections(*dining);
    return dining;
}

// ---- writes ------------------------------------------------------------------------------

// The table fields an edit may change, with their check.
std::optional<FakeResponse> demoFloorTableEditRefusal(const DemoBistroFloor &dining,
                                                      const Json &table, const Json &body)
{
    const auto has = [&body](const char *key) { return body.contains(key); };
    if (has("name") && (!json::member(body, "name").is_string() ||
                        json::toQString(json::member(body, "name")).trimmed().isEmpty()))
        return demoFloorInvalid("name", "The name field is required.");
    if (has("number") && !json::member(body, "number").is_string() &&
        !json::member(body, "number").is_null())
        return demoFloorInvalid("number", "The number must be a text.");
    for (const auto &[key, least] :
         {std::pair{"max_capacity", 1}, std::pair{"min_capacity", 0}, std::pair{"width", 1},
          std::pair{"height", 1}, std::pair{"position_x", 0}, std::pair{"position_y", 0}}) {
        if (has(key) &&
            (!json::member(body, key).is_number() || json::member(body, key).get<double>() < least))
            return demoFloorInvalid(key, least > 0 ? "The value must be a number of 1 or more."
                                                   : "The value must be a number of 0 or more.");
    }
    if (has("shape") && !demoFloorIsOneOf(json::member(body, "shape"), kDemoFloorShapes))
        return demoFloorInvalid("shape", "The selected shape is invalid.");
    if (has("section_id") && !json::member(body, "section_id").is_null()) {
        const bool known = std::any_of(
            dining.sections.begin(), dining.sections.end(), [&body, &table](const Json &section) {
                return json::member(section, "id") == json::member(body, "section_id") &&
                       json::member(section, "floor_plan_id") ==
                           json::member(table, "floor_plan_id");
            });
        if (!known)
            return demoFloorInvalid("section_id", "The selected section is invalid.");
    }
    for (const char *flag : {"is_active", "is_reservable"}) {
        if (has(flag) && !json::member(body, flag).is_boolean())
            return demoFloorInvalid(flag, "The field must be true or false.");
    }
    return std::nullopt;
}

const char *const kDemoFloorTableKeys[] = {"name",       "number", "max_capacity", "min_capacity",
                                           "section_id", "shape",  "position_x",   "position_y",
                                           "width",      "height", "is_active",    "is_reservable"};

FakeResponse demoFloorSeat(DemoBistroFloor &dining, Json &table, const Json &body)
{
    const Json &guests = json::member(body, "guest_count");
    if (!guests.is_number_integer() || guests.get<std::int64_t>() < 1)
        return demoFloorInvalid("guest_count", "The guest count must be at least 1.");
    if (table["status"] != Json("available") && table["status"] != Json("reserved"))
        return demoFloorInvalid("table", "This table is not free to seat.");
    Json server = nullptr;
    if (const Json &serverId = json::member(body, "server_id"); !serverId.is_null()) {
        server = demoFloorActiveStaff(serverId);
        if (server.is_null())
            return demoFloorInvalid("server_id", "The selected server is invalid.");
    }
    const Json &reservation = json::member(body, "reservation_id");
    if (!reservation.is_null() && reservation != table["reservation_id"])
        return demoFloorInvalid("reservation_id", "The reservation is not for this table.");
    const std::string orderId = demoBistroSeatTable(dining, table, guests, server, reservation);
    return demoFloorOk(Json{{"table", table}, {"order_id", orderId}}, 201);
}

FakeResponse demoFloorCombine(DemoBistroFloor &dining, const Json &body)
{
    const Json &ids = json::member(body, "table_ids");
    QSet<QString> distinct;
    if (ids.is_array()) {
        for (const Json &id : ids)
            distinct.insert(id.is_string() ? json::toQString(id) : QString());
    }
    if (!ids.is_array() || distinct.size() < 2 || distinct.contains(QString()) ||
        distinct.size() != static_cast<qsizetype>(ids.size()))
        return demoFloorInvalid("table_ids", "Choose at least two different tables.");
    std::vector<Json *> joined;
    for (const Json &id : ids) {
        Json *table = demoFloorFind(dining.tables, id);
        if (!table)
            return demoFloorNotFound("Table");
        if ((*table)["status"] != Json("available") || (*table)["is_combined"] == Json(true))
            return demoFloorInvalid("table_ids",
                                    "Only available tables that are not combined can be combined.");
        joined.push_back(table);
    }
    for (const Json *table : joined) {
        if (json::member((*table), "floor_plan_id") != (*joined.front())["floor_plan_id"])
            return demoFloorInvalid("table_ids", "Tables on different floors cannot be joined.");
    }
    std::int64_t capacity = 0;
    for (const Json *table : joined)
        capacity += json::member((*table), "max_capacity").get<std::int64_t>();
    const std::string combinationId = "comb-" + std::to_string(dining.nextCombination++);
    Json served = Json::array();
    for (Json *table : joined) {
        Json others = Json::array();
        for (const Json &id : ids) {
            if (id != (*table)["id"])
                others.push_back(id);
        }
        (*table)["is_combined"] = true;
        (*table)["combined_table_ids"] = std::move(others);
        (*table)["combination_id"] = combinationId;
        (*table)["is_combination_primary"] = table == joined.front();
        (*table)["combined_capacity"] = capacity;
        (*table)["updated_at"] = demoFloorIso();
        served.push_back(*table);
    }
    return demoFloorOk(Json{{"combination_id", combinationId},
                            {"primary_table_id", ids.at(0)},
                            {"combined_capacity", capacity},
                            {"tables", std::move(served)}},
                       201);
}

FakeResponse demoFloorTransfer(DemoBistroFloor &dining, Json &order, const Json &body)
{
    const Json &targetId = json::member(body, "table_id");
    if (!targetId.is_string() || targetId.get_ref<const std::string &>().empty())
        return demoFloorInvalid("table_id", "The table id field is required.");
    Json *target = demoFloorFind(dining.tables, targetId);
    if (!target)
        return demoFloorNotFound("Table");
    Json *source = demoFloorTableOfOrder(dining, order["id"]);
    if (source == target)
        return demoFloorInvalid("table_id", "The order is already at this table.");
    if ((*target)["status"] != Json("available"))
        return demoFloorInvalid("table_id", "The target table is not available.");
    if (source) {
        for (const char *key : kDemoFloorServiceKeys)
            (*target)[key] = (*source)[key];
        (*target)["status"] = (*source)["status"];
        demoFloorClearService(*source);
        (*source)["status"] = "available";
    } else {
        // Bussed away earlier: the order brings its guests back to a table.
        (*target)["status"] = "seated";
        (*target)["current_order_id"] = order["id"];
        (*target)["current_order_number"] = order["order_number"];
        (*target)["current_order_status"] = order["status"];
        (*target)["current_order_subtotal"] = order["subtotal"];
        (*target)["current_order_total"] = order["total"];
        (*target)["unsent_item_count"] = 0;
        (*target)["guest_count"] = order["guest_count"];
        (*target)["seated_at"] = order["created_at"];
        const bool hasServer = order["server_id"] != Json("");
        (*target)["current_server_id"] = hasServer ? order["server_id"] : Json(nullptr);
        (*target)["server_name"] = hasServer ? order["server_name"] : Json(nullptr);
    }
    (*target)["last_activity_at"] = demoFloorIso();
    (*target)["updated_at"] = demoFloorIso();
    order["table_id"] = (*target)["id"];
    order["table_name"] = (*target)["name"];
    order["floor_plan_id"] = (*target)["floor_plan_id"];
    order["updated_at"] = demoFloorIso();
    Json data{{"order", order}, {"table", *target}};
    if (source)
        data["source_table"] = *source;
    return demoFloorOk(std::move(data));
}

} // namespace

bool demoBistroTableIsFree(const Json &table, const Json &reservationId)
{
    const Json &status = json::member(table, "status");
    if (status == Json("available"))
        return true;
    return status == Json("reserved") &&
           (reservationId.is_null() || json::member(table, "reservation_id") == reservationId);
}

void demoBistroReleaseReservation(DemoBistroFloor &floor, const Json &reservationId)
{
    if (reservationId.is_null())
        return;
    for (Json &table : floor.tables) {
        if (json::member(table, "reservation_id") != reservationId)
            continue;
        for (const char *key : kDemoFloorReservationKeys)
            table[key] = nullptr;
        if (table["status"] == Json("reserved"))
            table["status"] = "available";
        table["updated_at"] = demoFloorIso();
    }
}

std::string demoBistroSeatTable(DemoBistroFloor &floor, Json &table, const Json &guests,
                                const Json &server, const Json &reservationId)
{
    if (!reservationId.is_null() && json::member(table, "reservation_id") == reservationId) {
        for (const char *key : kDemoFloorReservationKeys)
            table[key] = nullptr;
    }
    const std::string orderId = "ro-" + std::to_string(floor.nextOrderNumber++);
    demoFloorClearService(table);
    table["status"] = "seated";
    table["guest_count"] = guests;
    table["seated_at"] = demoFloorIso();
    table["current_server_id"] = server.is_object() ? server["id"] : Json(nullptr);
    table["server_name"] = server.is_object() ? Json(demoFloorStaffName(server)) : Json(nullptr);
    table["current_order_id"] = orderId;
    table["current_order_number"] = orderId.substr(3);
    table["current_order_status"] = "open";
    table["current_order_subtotal"] = 0.0;
    table["current_order_total"] = 0.0;
    table["unsent_item_count"] = 0;
    table["updated_at"] = demoFloorIso();
    floor.orders.push_back(demoFloorOrder(orderId, table, server, "open", 0, 0, 0, demoFloorIso()));
    return orderId;
}

std::shared_ptr<DemoBistroFloor> registerDemoRestaurantFloorRoutes(FakeBackend &restaurant)
{
    const std::shared_ptr<DemoBistroFloor> dining = demoBistroFloorAtStart();
    // Its finished orders are the bistro's sales, as the reports read them.
    demoBistroBook(restaurant)->setFloor(dining);
    const auto forBistro = demoBistroRoute;
    const auto withBody = demoBistroWriteRoute;
    const auto idOf = [](const RouteParams &params, const char *name = "id") {
        return Json(params.value(QLatin1String(name)).toStdString());
    };

    // ---- reads ----
    restaurant.on("GET", QStringLiteral("/api/v1/floor-plans"),
                  forBistro([dining](const RecordedRequest &, const RouteParams &) {
                      Json plans = Json::array();
                      for (Json plan : dining->plans) {
                          Json sections = Json::array();
                          for (const Json &section : dining->sections) {
                              if (json::member(section, "floor_plan_id") == plan["id"])
                                  sections.push_back(section);
                          }
                          plan["sections"] = std::move(sections);
                          plans.push_back(std::move(plan));
                      }
                      return demoFloorOk(std::move(plans));
                  }));
    restaurant.on("GET", QStringLiteral("/api/v1/sections"),
                  forBistro([dining](const RecordedRequest &, const RouteParams &) {
                      return demoFloorOk(dining->sections);
                  }));
    restaurant.on("GET", QStringLiteral("/api/v1/tables"),
                  forBistro([dining](const RecordedRequest &request, const RouteParams &) {
                      const bool filtered = request.hasQueryItem(QStringLiteral("floor_plan_id"));
                      const Json plan =
                          request.queryValue(QStringLiteral("floor_plan_id")).toStdString();
                      Json tables = Json::array();
                      for (const Json &table : dining->tables) {
                          if (!filtered || json::member(table, "floor_plan_id") == plan)
                              tables.push_back(table);
                      }
                      return demoFloorOk(std::move(tables));
                  }));

    // ---- table actions ----
    restaurant.on("PUT", QStringLiteral("/api/v1/tables/:id/status"),
                  withBody([dining, idOf](const Json &body, const RouteParams &params) {
                      Json *table = demoFloorFind(dining->tables, idOf(params));
                      if (!table)
                          return demoFloorNotFound("Table");
                      const Json &status = json::member(body, "status");
                      if (!demoFloorIsOneOf(status, kDemoFloorStatuses))
                          return demoFloorInvalid("status", "The selected status is invalid.");
                      // A table made available again has no guests left on it.
                      if (status == Json("available"))
                          demoFloorClearService(*table);
                      (*table)["status"] = status;
                      (*table)["updated_at"] = demoFloorIso();
                      return demoFloorOk(*table);
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/tables/:id/seat"),
                  withBody([dining, idOf](const Json &body, const RouteParams &params) {
                      Json *table = demoFloorFind(dining->tables, idOf(params));
                      if (!table)
                          return demoFloorNotFound("Table");
                      return demoFloorSeat(*dining, *table, body);
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/tables/:id/bus"),
                  withBody([dining, idOf](const Json &, const RouteParams &params) {
                      Json *table = demoFloorFind(dining->tables, idOf(params));
                      if (!table)
                          return demoFloorNotFound("Table");
                      demoFloorClearService(*table);
                      (*table)["status"] = "available";
                      return demoFloorOk(*table);
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/tables/combine"),
                  withBody([dining](const Json &body, const RouteParams &) {
                      return demoFloorCombine(*dining, body);
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/tables/split"),
                  withBody([dining](const Json &body, const RouteParams &) {
                      const Json &combination = json::member(body, "combination_id");
                      if (!combination.is_string())
                          return demoFloorInvalid("combination_id",
                                                  "The combination id field is required.");
                      Json split = Json::array();
                      for (Json &table : dining->tables) {
                          if (table["combination_id"] != combination)
                              continue;
                          demoFloorClearCombination(table);
                          table["updated_at"] = demoFloorIso();
                          split.push_back(table);
                      }
                      if (split.empty())
                          return demoFloorNotFound("Combination");
                      return demoFloorOk(Json{{"tables", std::move(split)}});
                  }));
    // Changes only the keys sent: the canvas sends a moved table's place alone.
    restaurant.on(
        "PUT", QStringLiteral("/api/v1/tables/:id"),
        withBody([dining, idOf](const Json &body, const RouteParams &params) {
            Json *table = demoFloorFind(dining->tables, idOf(params));
            if (!table)
                return demoFloorNotFound("Table");
            if (std::optional<FakeResponse> refusal =
                    demoFloorTableEditRefusal(*dining, *table, body))
                return std::move(*refusal);
            for (const char *key : kDemoFloorTableKeys) {
                if (body.contains(key))
                    (*table)[key] =
                        key == std::string("name")
                            ? Json(json::toQString(json::member(body, key)).trimmed().toStdString())
                            : json::member(body, key);
            }
            (*table)["updated_at"] = demoFloorIso();
            demoFloorSettleSections(*dining);
            return demoFloorOk(*table);
        }));
    restaurant.on("PUT", QStringLiteral("/api/v1/sections/:id/assign"),
                  withBody([dining, idOf](const Json &body, const RouteParams &params) {
                      Json *section = demoFloorFind(dining->sections, idOf(params));
                      if (!section)
                          return demoFloorNotFound("Section");
                      const Json server = demoFloorActiveStaff(json::member(body, "server_id"));
                      if (server.is_null())
                          return demoFloorInvalid("server_id", "The selected server is invalid.");
                      (*section)["server_id"] = json::member(server, "id");
                      (*section)["server_name"] = demoFloorStaffName(server);
                      for (Json &table : dining->tables) {
                          if (table["section_id"] != (*section)["id"])
                              continue;
                          table["current_server_id"] = json::member(server, "id");
                          table["server_name"] = (*section)["server_name"];
                          table["updated_at"] = demoFloorIso();
                      }
                      return demoFloorOk(*section);
                  }));

    // ---- the order calls of the table actions ----
    restaurant.on(
        "GET", QStringLiteral("/api/v1/orders/:id/check"),
        forBistro([dining, idOf](const RecordedRequest &, const RouteParams &params) {
            const Json *order = demoFloorFind(dining->orders, idOf(params));
            if (!order)
                return demoFloorNotFound("Order");
            return demoFloorOk(Json{
                {"id", "chk-" + json::member((*order), "id").get<std::string>()},
                {"order_id", json::member((*order), "id")},
                {"status", json::member((*order), "status") == Json("closed") ? "paid" : "open"},
                {"subtotal", json::member((*order), "subtotal")},
                {"tax", json::member((*order), "tax")},
                {"total", json::member((*order), "total")}});
        }));
    restaurant.on("POST", QStringLiteral("/api/v1/orders/:id/checks/:check/present"),
                  withBody([dining, idOf](const Json &, const RouteParams &params) {
                      Json *order = demoFloorFind(dining->orders, idOf(params));
                      if (!order)
                          return demoFloorNotFound("Order");
                      const std::string checkId = "chk-" + (*order)["id"].get<std::string>();
                      if (idOf(params, "check") != Json(checkId))
                          return demoFloorNotFound("Check");
                      if ((*order)["status"] == Json("closed"))
                          return demoFloorInvalid("order", "The order is already closed.");
                      Json data{{"check",
                                 {{"id", checkId},
                                  {"order_id", (*order)["id"]},
                                  {"status", "presented"},
                                  {"presented_at", demoFloorIso()}}}};
                      if (Json *table = demoFloorTableOfOrder(*dining, (*order)["id"])) {
                          (*table)["status"] = "check_presented";
                          (*table)["last_activity_at"] = demoFloorIso();
                          (*table)["updated_at"] = demoFloorIso();
                          data["table"] = *table;
                      }
                      return demoFloorOk(std::move(data));
                  }));
    // The guests have paid and gone: the order closes and its table waits to be bussed.
    restaurant.on("POST", QStringLiteral("/api/v1/orders/:id/close"),
                  withBody([dining, idOf](const Json &, const RouteParams &params) {
                      Json *order = demoFloorFind(dining->orders, idOf(params));
                      if (!order)
                          return demoFloorNotFound("Order");
                      if ((*order)["status"] == Json("closed"))
                          return demoFloorInvalid("order", "The order is already closed.");
                      (*order)["status"] = "closed";
                      (*order)["amount_paid"] = (*order)["total"];
                      (*order)["amount_due"] = 0.0;
                      (*order)["updated_at"] = demoFloorIso();
                      Json data{{"order", *order}};
                      if (Json *table = demoFloorTableOfOrder(*dining, (*order)["id"])) {
                          demoFloorClearService(*table);
                          (*table)["status"] = "dirty";
                          data["table"] = *table;
                      }
                      return demoFloorOk(std::move(data));
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/orders/:id/transfer"),
                  withBody([dining, idOf](const Json &body, const RouteParams &params) {
                      Json *order = demoFloorFind(dining->orders, idOf(params));
                      if (!order)
                          return demoFloorNotFound("Order");
                      if ((*order)["status"] == Json("closed"))
                          return demoFloorInvalid("order", "The order is already closed.");
                      return demoFloorTransfer(*dining, *order, body);
                  }));

    restaurant.on("DELETE", QStringLiteral("/api/v1/reservations/:id"),
                  forBistro([dining, idOf](const RecordedRequest &, const RouteParams &params) {
                      Json *table = demoFloorFind(dining->tables, idOf(params), "reservation_id");
                      if (!table)
                          return demoFloorNotFound("Reservation");
                      for (const char *key : kDemoFloorReservationKeys)
                          (*table)[key] = nullptr;
                      if ((*table)["status"] == Json("reserved"))
                          (*table)["status"] = "available";
                      (*table)["updated_at"] = demoFloorIso();
                      return FakeResponse::json(200, Json{{"message", "Reservation cancelled."}});
                  }));
    return dining;
}

Json demoBistroFloorTablesAtStart()
{
    return demoFloorTables();
}

} // namespace kelvra::test
