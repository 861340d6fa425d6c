#pragma once
// A restaurant backend on loopback holding one restaurant's plans, sections and tables the way
// the floor plan setup page reads and writes them, with a signed-in restaurant session, a real
// database file for the floor state's repository and the fake clock. Writes change later
// reads; a table create can be made to fail, and a plan's table read can be held back.

#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "services/connectivity_service.h"
#include "session/auth_state.h"
#include "support/json_fields.h"
#include "support/session_holder_fixture.h"

#include <QtCore/QTemporaryDir>

#include <chrono>
#include <map>
#include <string>

namespace kelvra::test {

class FloorPlanEditorFixture : public SessionHolderFixture {
protected:
    FloorPlanEditorFixture()
    {
        database->setClock(clock);
        container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
        restaurant.on("GET", QStringLiteral("/api/v1/floor-plans"),
                      [this](const RecordedRequest &, const RouteParams &) {
                          Json served = Json::array();
                          for (Json plan : plans) {
                              plan["sections"] = sectionsOf(plan["id"]);
                              served.push_back(plan);
                          }
                          return FakeResponse::json(200, Json{{"data", served}});
                      });
        restaurant.on("GET", QStringLiteral("/api/v1/sections"),
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", sections}});
                      });
        restaurant.on(
            "GET", QStringLiteral("/api/v1/tables"),
            [this](const RecordedRequest &request, const RouteParams &) {
                const std::string plan =
                    request.queryValue(QStringLiteral("floor_plan_id")).toStdString();
                Json served = Json::array();
                for (const Json &table : tables) {
                    if (fieldOf(table, "floor_plan_id") == Json(plan))
                        served.push_back(table);
                }
                return FakeResponse::json(200, Json{{"data", served}}).withDelay(tableDelays[plan]);
            });
        restaurant.on("POST", QStringLiteral("/api/v1/floor-plans"),
                      [this](const RecordedRequest &request, const RouteParams &) {
                          Json plan = floorEditorPlan(("new-" + std::to_string(++created)).c_str(),
                                                      request.json().value("name", "").c_str());
                          plans.push_back(plan);
                          return FakeResponse::json(201, Json{{"data", plan}});
                      });
        restaurant.on("POST", QStringLiteral("/api/v1/sections"),
                      [this](const RecordedRequest &request, const RouteParams &) {
                          const Json body = request.json();
                          Json section =
                              floorEditorSection(("sec-new-" + std::to_string(++created)).c_str(),
                                                 body.value("floor_plan_id", "").c_str(),
                                                 body.value("name", "").c_str());
                          sections.push_back(section);
                          return FakeResponse::json(201, Json{{"data", section}});
                      });
        restaurant.on("POST", QStringLiteral("/api/v1/tables"),
                      [this](const RecordedRequest &request, const RouteParams &) {
                          ++tableCreates;
                          if (tableCreates == failTableCreate)
                              return FakeResponse::json(
                                  422, Json{{"message", "The name has already been taken."}});
                          const Json body = request.json();
                          Json table{{"id", "tbl-new-" + std::to_string(++created)},
                                     {"name", body.value("name", "")},
                                     {"floor_plan_id", body.value("floor_plan_id", "")},
                                     {"section_id", body.value("section_id", "")},
                                     {"max_capacity", body.value("max_capacity", 4)},
                                     {"min_capacity", body.value("min_capacity", 0)},
                                     {"shape", body.value("shape", "square")}};
                          tables.push_back(table);
                          return FakeResponse::json(201, Json{{"data", table}});
                      });
        const auto answered = [](const RecordedRequest &, const RouteParams &) {
            return FakeResponse::json(200, Json{{"data",
                                                 {{"id", "x"},
                                                  {"name", "x"},
                                                  {"restaurant_id", "21"},
                                                  {"floor_plan_id", "A"}}}});
        };
        restaurant.on("PUT", QStringLiteral("/api/v1/floor-plans/:id"), answered);
        restaurant.on("PUT", QStringLiteral("/api/v1/sections/:id"), answered);
        restaurant.on("PUT", QStringLiteral("/api/v1/tables/:id"),
                      [](const RecordedRequest &, const RouteParams &params) {
                          return FakeResponse::json(
                              200, Json{{"data",
                                         {{"id", params.value(QStringLiteral("id")).toStdString()},
                                          {"name", "x"},
                                          {"floor_plan_id", "A"}}}});
                      });
        restaurant.on("DELETE", QStringLiteral("/api/v1/floor-plans/:id"),
                      [this](const RecordedRequest &, const RouteParams &params) {
                          const Json id = params.value(QStringLiteral("id")).toStdString();
                          Json kept = Json::array();
                          for (const Json &plan : plans) {
                              if (fieldOf(plan, "id") != id)
                                  kept.push_back(plan);
                          }
                          plans = kept;
                          return FakeResponse::json(200, Json{{"message", "Deleted"}});
                      });
        restaurant.on("DELETE", QStringLiteral("/api/v1/sections/:id"),
                      FakeResponse::json(200, Json{{"message", "Deleted"}}));
        restaurant.on("DELETE", QStringLiteral("/api/v1/tables/:id"),
                      FakeResponse::json(200, Json{{"message", "Deleted"}}));

        plans = Json::array(
            {floorEditorPlan("A", "Main Dining", true), floorEditorPlan("B", "Terrace")});
        sections = Json::array({floorEditorSection("S1", "A", "Window", "#0ea5e9"),
                                floorEditorSection("S2", "A", "Bar", "Bar"),
                                floorEditorSection("S3", "B", "Patio")});
        tables = Json::array({floorEditorTable("T1", "A", "S1", 2, 0),
                              floorEditorTable("Bar 2", "A", "S2", 6, 2),
                              floorEditorTable("Patio T12", "A", "", 4, 4),
                              floorEditorTable("P1", "B", "S3", 4, 1)});
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Reef"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
        const auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(
            waitUntil([&] { return connectivity->currentStatus() == ConnectivityStatus::online; }));
    }
    ~FloorPlanEditorFixture() override
    {
        waitUntil([] { return runningBackgroundTasks() == 0; });
    }

    static Json floorEditorPlan(const char *id, const char *name, bool isDefault = false)
    {
        return Json{{"id", id},
                    {"name", name},
                    {"restaurant_id", "21"},
                    {"is_active", true},
                    {"is_default", isDefault}};
    }
    static Json floorEditorSection(const char *id, const char *plan, const char *name,
                                   const char *color = nullptr)
    {
        return Json{{"id", id},
                    {"name", name},
                    {"floor_plan_id", plan},
                    {"color", color ? Json(color) : Json(nullptr)}};
    }
    static Json floorEditorTable(const char *name, const char *plan, const char *section, int seats,
                                 int minSeats)
    {
        return Json{{"id", std::string("id-") + name},
                    {"name", name},
                    {"floor_plan_id", plan},
                    {"section_id", *section ? Json(section) : Json(nullptr)},
                    {"max_capacity", seats},
                    {"min_capacity", minSeats},
                    {"shape", "square"}};
    }
    Json sectionsOf(const Json &planId) const
    {
        Json out = Json::array();
        for (const Json &section : sections) {
            if (fieldOf(section, "floor_plan_id") == planId)
                out.push_back(section);
        }
        return out;
    }
    qsizetype count(const QByteArray &method, const QString &path) const
    {
        return restaurant.requests(method, path).size();
    }

    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(folder.filePath(QStringLiteral("floor_editor.sqlite")));
    Json plans;
    Json sections;
    Json tables;
    std::map<std::string, std::chrono::milliseconds> tableDelays;
    int created = 0;
    int tableCreates = 0;
    // The table create (counted from 1) answered 422; 0 for none.
    int failTableCreate = 0;
};

} // namespace kelvra::test
