// Demo routes of the bistro's floor plan setup: plans, sections and tables created, changed and
// deleted over the same floor the floor routes serve, so a table added in the editor is on the
// floor at the next read. A create carrying an "Idempotency-Key" already seen answers its first
// result again and adds nothing.

#include "foundation/utils/json.h"
#include "support/demo_bistro_floor.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QDateTime>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kelvra::test {

namespace {

const char *const kDemoFloorEditorShapes[] = {"square", "round", "rectangle", "oval"};

struct DemoFloorEditorBook {
    std::shared_ptr<DemoBistroFloor> dining;
    // Answers by idempotency key, for creates sent again.
    std::map<std::string, Json> answered;
    int nextPlan = 1;
    int nextSection = 1;
    int nextTable = 1;
};

std::string demoFloorEditorNow()
{
    return demoNowUtc().toString(Qt::ISODate).toStdString();
}

FakeResponse demoFloorEditorOk(Json data, int status = 200)
{
    return FakeResponse::json(status, Json{{"data", std::move(data)}});
}

FakeResponse demoFloorEditorInvalid(const char *field, const char *message)
{
    return FakeResponse::json(
        422, Json{{"message", message}, {"errors", {{field, Json::array({message})}}}});
}

FakeResponse demoFloorEditorNotFound(const char *what)
{
    return FakeResponse::json(404, Json{{"message", std::string(what) + " not found"}});
}

Json *demoFloorEditorFind(Json &list, const Json &id)
{
    for (Json &entry : list) {
        if (entry["id"] == id)
            return &entry;
    }
    return nullptr;
}

void demoFloorEditorErase(Json &list, const std::function<bool(const Json &)> &gone)
{
    Json kept = Json::array();
    for (Json &entry : list) {
        if (!gone(entry))
            kept.push_back(std::move(entry));
    }
    list = std::move(kept);
}

bool demoFloorEditorNamed(const Json &body)
{
    return body.contains("name") && json::member(body, "name").is_string() &&
           !json::toQString(json::member(body, "name")).trimmed().isEmpty();
}

std::string demoFloorEditorName(const Json &body)
{
    return json::toQString(json::member(body, "name")).trimmed().toStdString();
}

// Each section lists the tables that name it.
void demoFloorEditorSettle(DemoBistroFloor &dining)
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

// The first answer of a key already seen; none for a new key (or no key).
std::optional<FakeResponse> demoFloorEditorReplay(const DemoFloorEditorBook &book,
                                                  const RecordedRequest &request)
{
    const QByteArray key = request.header("idempotency-key");
    if (key.isEmpty())
        return std::nullopt;
    const auto found = book.answered.find(key.toStdString());
    if (found == book.answered.end())
        return std::nullopt;
    return demoFloorEditorOk(found->second, 201);
}

void demoFloorEditorRemember(DemoFloorEditorBook &book, const RecordedRequest &request,
                             const Json &answer)
{
    const QByteArray key = request.header("idempotency-key");
    if (!key.isEmpty())
        book.answered[key.toStdString()] = answer;
}

// A table placed where the backend puts new tables: on a loose grid below the others.
Json demoFloorEditorNewTable(DemoFloorEditorBook &book, const Json &body)
{
    const int index = book.nextTable++;
    const int column = (index - 1) % 6;
    const int row = (index - 1) / 6;
    Json table{
        {"id", "tbl-new-" + std::to_string(index)},
        {"name", demoFloorEditorName(body)},
        {"number", body.contains("number") ? json::member(body, "number") : Json(nullptr)},
        {"floor_plan_id", json::member(body, "floor_plan_id")},
        {"section_id",
         body.contains("section_id") ? json::member(body, "section_id") : Json(nullptr)},
        {"max_capacity", json::member(body, "max_capacity")},
        {"min_capacity",
         body.contains("min_capacity") ? json::member(body, "min_capacity") : Json(1)},
        {"max_seats", json::member(body, "max_capacity")},
        {"shape", body.contains("shape") ? json::member(body, "shape") : Json("square")},
        {"status", "available"},
        {"position_x", 40 + column * 150},
        {"position_y", 640 + row * 40},
        {"width", 100},
        {"height", 80},
        {"rotation", 0},
        {"is_active", body.contains("is_active") ? json::member(body, "is_active") : Json(true)},
        {"is_combined", false},
        {"combined_table_ids", Json::array()},
        {"combination_id", nullptr},
        {"is_combination_primary", false},
        {"combined_capacity", nullptr},
        {"is_reservable",
         body.contains("is_reservable") ? json::member(body, "is_reservable") : Json(true)},
        {"created_at", demoFloorEditorNow()},
        {"updated_at", demoFloorEditorNow()}};
    return table;
}

FakeResponse demoFloorEditorCreateTable(DemoFloorEditorBook &book, const Json &body)
{
    DemoBistroFloor &dining = *book.dining;
    if (!demoFloorEditorNamed(body))
        return demoFloorEditorInvalid("name", "The name field is required.");
    if (!body.contains("floor_plan_id") ||
        !demoFloorEditorFind(dining.plans, json::member(body, "floor_plan_id")))
        return demoFloorEditorInvalid("floor_plan_id", "The selected floor plan is invalid.");
    if (!body.contains("max_capacity") || !json::member(body, "max_capacity").is_number_integer() ||
        json::member(body, "max_capacity").get<std::int64_t>() < 1)
        return demoFloorEditorInvalid("max_capacity", "The value must be a number of 1 or more.");
    if (body.contains("shape") &&
        std::none_of(
            std::begin(kDemoFloorEditorShapes), std::end(kDemoFloorEditorShapes),
            [&body](const char *shape) { return json::member(body, "shape") == Json(shape); }))
        return demoFloorEditorInvalid("shape", "The selected shape is invalid.");
    if (body.contains("section_id") && !json::member(body, "section_id").is_null()) {
        const Json *section =
            demoFloorEditorFind(dining.sections, json::member(body, "section_id"));
        if (!section ||
            json::member((*section), "floor_plan_id") != json::member(body, "floor_plan_id"))
            return demoFloorEditorInvalid("section_id", "The selected section is invalid.");
    }
    const std::string name = demoFloorEditorName(body);
    for (const Json &table : dining.tables) {
        if (json::member(table, "floor_plan_id") == json::member(body, "floor_plan_id") &&
            json::member(table, "name") == Json(name))
            return demoFloorEditorInvalid("name", "A table with this name is already on the plan.");
    }
    Json table = demoFloorEditorNewTable(book, body);
    dining.tables.push_back(table);
    demoFloorEditorSettle(dining);
    return demoFloorEditorOk(table, 201);
}

} // namespace

void registerDemoRestaurantFloorEditorRoutes(FakeBackend &restaurant,
                                             std::shared_ptr<DemoBistroFloor> floor)
{
    auto book = std::make_shared<DemoFloorEditorBook>();
    book->dining = std::move(floor);
    const auto idOf = [](const RouteParams &params) {
        return Json(params.value(QStringLiteral("id")).toStdString());
    };
    // A create: an answer already given for its key, else `create` and the answer remembered.
    const auto creating = [book](std::function<FakeResponse(const Json &body)> create) {
        return demoBistroRoute([book, create = std::move(create)](const RecordedRequest &request,
                                                                  const RouteParams &) {
            if (std::optional<FakeResponse> replay = demoFloorEditorReplay(*book, request))
                return std::move(*replay);
            const std::optional<Json> body = request.body.isEmpty()
                                                 ? std::optional<Json>(Json::object())
                                                 : demoObjectBody(request);
            if (!body)
                return FakeResponse::json(400, Json{{"message", "The body must be an object."}});
            FakeResponse answer = create(*body);
            if (answer.status == 201)
                demoFloorEditorRemember(*book, request, json::member(answer.body, "data"));
            return answer;
        });
    };

    // ---- plans ----
    restaurant.on("POST", QStringLiteral("/api/v1/floor-plans"), creating([book](const Json &body) {
                      if (!demoFloorEditorNamed(body))
                          return demoFloorEditorInvalid("name", "The name field is required.");
                      Json plan{{"id", "fp-new-" + std::to_string(book->nextPlan++)},
                                {"name", demoFloorEditorName(body)},
                                {"restaurant_id", demo::kBistroId},
                                {"description", json::member(body, "description")},
                                {"is_active", body.value("is_active", true)},
                                {"is_default", false},
                                {"layout",
                                 {{"width", 1000},
                                  {"height", 800},
                                  {"background_image", nullptr},
                                  {"grid_size", 20},
                                  {"show_grid", true}}},
                                {"created_at", demoFloorEditorNow()},
                                {"updated_at", demoFloorEditorNow()}};
                      book->dining->plans.push_back(plan);
                      plan["sections"] = Json::array();
                      return demoFloorEditorOk(plan, 201);
                  }));
    restaurant.on("PUT", QStringLiteral("/api/v1/floor-plans/:id"),
                  demoBistroWriteRoute([book, idOf](const Json &body, const RouteParams &params) {
                      Json *plan = demoFloorEditorFind(book->dining->plans, idOf(params));
                      if (!plan)
                          return demoFloorEditorNotFound("Floor plan");
                      if (!demoFloorEditorNamed(body))
                          return demoFloorEditorInvalid("name", "The name field is required.");
                      (*plan)["name"] = demoFloorEditorName(body);
                      if (body.contains("description"))
                          (*plan)["description"] = json::member(body, "description");
                      if (body.contains("is_active"))
                          (*plan)["is_active"] = json::member(body, "is_active");
                      (*plan)["updated_at"] = demoFloorEditorNow();
                      return demoFloorEditorOk(*plan);
                  }));
    restaurant.on("DELETE", QStringLiteral("/api/v1/floor-plans/:id"),
                  demoBistroRoute([book, idOf](const RecordedRequest &, const RouteParams &params) {
                      DemoBistroFloor &dining = *book->dining;
                      const Json id = idOf(params);
                      if (!demoFloorEditorFind(dining.plans, id))
                          return demoFloorEditorNotFound("Floor plan");
                      const auto onPlan = [&id](const Json &e) {
                          return json::member(e, "floor_plan_id") == id;
                      };
                      demoFloorEditorErase(dining.tables, onPlan);
                      demoFloorEditorErase(dining.sections, onPlan);
                      demoFloorEditorErase(dining.plans, [&id](const Json &plan) {
                          return json::member(plan, "id") == id;
                      });
                      return FakeResponse::json(200, Json{{"message", "Floor plan deleted."}});
                  }));

    // ---- sections ----
    restaurant.on("POST", QStringLiteral("/api/v1/sections"), creating([book](const Json &body) {
                      DemoBistroFloor &dining = *book->dining;
                      if (!demoFloorEditorNamed(body))
                          return demoFloorEditorInvalid("name", "The name field is required.");
                      const Json planId = json::member(body, "floor_plan_id");
                      if (!demoFloorEditorFind(dining.plans, planId))
                          return demoFloorEditorInvalid("floor_plan_id",
                                                        "The selected floor plan is invalid.");
                      int order = 0;
                      for (const Json &s : dining.sections) {
                          if (json::member(s, "floor_plan_id") == planId)
                              ++order;
                      }
                      Json section{{"id", "sec-new-" + std::to_string(book->nextSection++)},
                                   {"name", demoFloorEditorName(body)},
                                   {"floor_plan_id", planId},
                                   {"sort_order", order + 1},
                                   {"is_active", body.value("is_active", true)},
                                   {"table_ids", Json::array()},
                                   {"color", json::member(body, "color")},
                                   {"icon", nullptr},
                                   {"server_id", nullptr},
                                   {"server_name", nullptr}};
                      dining.sections.push_back(section);
                      return demoFloorEditorOk(section, 201);
                  }));
    restaurant.on("PUT", QStringLiteral("/api/v1/sections/:id"),
                  demoBistroWriteRoute([book, idOf](const Json &body, const RouteParams &params) {
                      Json *section = demoFloorEditorFind(book->dining->sections, idOf(params));
                      if (!section)
                          return demoFloorEditorNotFound("Section");
                      if (!demoFloorEditorNamed(body))
                          return demoFloorEditorInvalid("name", "The name field is required.");
                      (*section)["name"] = demoFloorEditorName(body);
                      if (body.contains("color"))
                          (*section)["color"] = json::member(body, "color");
                      if (body.contains("is_active"))
                          (*section)["is_active"] = json::member(body, "is_active");
                      return demoFloorEditorOk(*section);
                  }));
    // Its tables stay, without a section.
    restaurant.on("DELETE", QStringLiteral("/api/v1/sections/:id"),
                  demoBistroRoute([book, idOf](const RecordedRequest &, const RouteParams &params) {
                      DemoBistroFloor &dining = *book->dining;
                      const Json id = idOf(params);
                      if (!demoFloorEditorFind(dining.sections, id))
                          return demoFloorEditorNotFound("Section");
                      for (Json &table : dining.tables) {
                          if (table["section_id"] == id)
                              table["section_id"] = nullptr;
                      }
                      demoFloorEditorErase(dining.sections, [&id](const Json &s) {
                          return json::member(s, "id") == id;
                      });
                      return FakeResponse::json(200, Json{{"message", "Section deleted."}});
                  }));

    // ---- tables (the floor routes change them in place) ----
    restaurant.on("POST", QStringLiteral("/api/v1/tables"), creating([book](const Json &body) {
                      return demoFloorEditorCreateTable(*book, body);
                  }));
    restaurant.on("DELETE", QStringLiteral("/api/v1/tables/:id"),
                  demoBistroRoute([book, idOf](const RecordedRequest &, const RouteParams &params) {
                      DemoBistroFloor &dining = *book->dining;
                      const Json id = idOf(params);
                      Json *table = demoFloorEditorFind(dining.tables, id);
                      if (!table)
                          return demoFloorEditorNotFound("Table");
                      if ((*table)["current_order_id"].is_string())
                          return demoFloorEditorInvalid("table",
                                                        "A table with an open order cannot be "
                                                        "deleted.");
                      demoFloorEditorErase(dining.tables, [&id](const Json &t) {
                          return json::member(t, "id") == id;
                      });
                      demoFloorEditorSettle(dining);
                      return FakeResponse::json(200, Json{{"message", "Table deleted."}});
                  }));
}

} // namespace kelvra::test
