// Demo routes of the bistro's food-safety logs. Readings name their equipment and come flagged
// when outside the equipment's range (the walk-in fridge 33 to 41 °F, the freezer at 0 °F or
// below, the hot line at 135 °F or above); batches expire around the demo day, so a few fall
// within the asked window and one is quarantined already.

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/fake_response.h"
#include "support/recorded_request.h"

#include <cmath>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

struct DemoFoodSafety {
    Json temperatures = Json::array();
    Json checklists = Json::array();
    Json batches = Json::array();
    int nextReading = 1;
};

struct DemoFoodSafetyEquipment {
    const char *id;
    const char *name;
    double low;
    double high;
};

const DemoFoodSafetyEquipment kDemoFoodSafetyEquipment[] = {
    {"fridge-1", "Walk-in fridge", 33, 41},
    {"freezer-1", "Freezer", -40, 0},
    {"hotline-1", "Hot line", 135, 212},
};

const DemoFoodSafetyEquipment *demoFoodSafetyEquipment(const std::string &id)
{
    for (const DemoFoodSafetyEquipment &equipment : kDemoFoodSafetyEquipment)
        if (equipment.id == id)
            return &equipment;
    return nullptr;
}

Json demoFoodSafetyReading(DemoFoodSafety &logs, const DemoFoodSafetyEquipment &equipment,
                           Json temperature, const std::string &at, const Json &note)
{
    const double value = temperature.get<double>();
    Json reading{{"id", logs.nextReading++},
                 {"equipment_id", equipment.id},
                 {"equipment_name", equipment.name},
                 {"temperature", std::move(temperature)},
                 {"unit", "F"},
                 {"flagged", value < equipment.low || value > equipment.high},
                 {"note", note},
                 {"created_at", at}};
    return reading;
}

std::string demoFoodSafetyMoment(int hoursBack)
{
    return demoNowUtc().addSecs(-3600 * hoursBack).toString(Qt::ISODate).toStdString();
}

std::string demoFoodSafetyDay(int days)
{
    return demoToday().addDays(days).toString(Qt::ISODate).toStdString() + "T00:00:00Z";
}

void seedDemoFoodSafety(DemoFoodSafety &logs)
{
    const auto &[fridge, freezer, hotLine] = kDemoFoodSafetyEquipment;
    logs.temperatures.push_back(
        demoFoodSafetyReading(logs, fridge, 38, demoFoodSafetyMoment(1), nullptr));
    logs.temperatures.push_back(
        demoFoodSafetyReading(logs, freezer, -2.5, demoFoodSafetyMoment(2), nullptr));
    logs.temperatures.push_back(demoFoodSafetyReading(logs, fridge, 45, demoFoodSafetyMoment(5),
                                                      "Door left open after delivery"));
    logs.temperatures.push_back(
        demoFoodSafetyReading(logs, hotLine, 150, demoFoodSafetyMoment(6), nullptr));

    logs.checklists = Json::array({
        {{"id", 1}, {"name", "Opening checks"}, {"type", "HACCP"}, {"frequency", "daily"}},
        {{"id", 2}, {"name", "Cooling log"}, {"type", "critical control point"}},
        {{"id", 3}, {"name", "Pest control"}, {"frequency", "weekly"}},
    });

    struct Seed {
        const char *id;
        const char *product;
        const char *lot;
        int expiresIn;
        const char *status;
    };
    const Seed seeds[] = {
        {"b-1", "Chicken breast", "CB-2291", 2, "active"},
        {"b-2", "Cream", "CR-118", 5, "active"},
        {"b-3", "Prawns", "PR-077", 1, "quarantined"},
        {"b-4", "Rice", "RC-5120", 180, "active"},
        {"b-5", "Mozzarella", "MZ-402", 12, "active"},
    };
    for (const Seed &seed : seeds)
        logs.batches.push_back(Json{{"id", seed.id},
                                    {"product_name", seed.product},
                                    {"lot_number", seed.lot},
                                    {"expires_at", demoFoodSafetyDay(seed.expiresIn)},
                                    {"status", seed.status}});
}

FakeResponse demoFoodSafetyInvalid(const char *field, const char *message)
{
    return FakeResponse::json(
        422, Json{{"message", message}, {"errors", {{field, Json::array({message})}}}});
}

} // namespace

void registerDemoRestaurantFoodSafetyRoutes(FakeBackend &restaurant)
{
    const auto logs = std::make_shared<DemoFoodSafety>();
    seedDemoFoodSafety(*logs);

    restaurant.on("GET", u"/api/v1/food-safety/temperatures"_s,
                  demoBistroRoute([logs](const RecordedRequest &, const RouteParams &) {
                      // The newest first.
                      Json newest = Json::array();
                      for (auto at = logs->temperatures.rbegin(); at != logs->temperatures.rend();
                           ++at)
                          newest.push_back(*at);
                      return FakeResponse::json(200, Json{{"data", std::move(newest)}});
                  }));
    restaurant.on(
        "POST", u"/api/v1/food-safety/temperatures"_s,
        demoBistroWriteRoute([logs](const Json &body, const RouteParams &) {
            const Json &id = json::member(body, "equipment_id");
            const DemoFoodSafetyEquipment *equipment =
                demoFoodSafetyEquipment(id.is_string() ? id.get<std::string>() : std::string());
            if (!equipment)
                return demoFoodSafetyInvalid("equipment_id", "The equipment does not exist.");
            const Json &temperature = json::member(body, "temperature");
            if (!temperature.is_number() || !std::isfinite(temperature.get<double>()))
                return demoFoodSafetyInvalid("temperature", "The temperature must be a number.");
            Json reading = demoFoodSafetyReading(*logs, *equipment, temperature, demoNowIso(),
                                                 json::member(body, "note"));
            logs->temperatures.push_back(reading);
            return FakeResponse::json(201, Json{{"data", std::move(reading)}});
        }));
    restaurant.on("GET", u"/api/v1/food-safety/checklists"_s,
                  demoBistroRoute([logs](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(200, Json{{"data", logs->checklists}});
                  }));
    restaurant.on("GET", u"/api/v1/food-safety/batches"_s,
                  demoBistroRoute([logs](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(200, Json{{"data", logs->batches}});
                  }));
    restaurant.on("GET", u"/api/v1/food-safety/batches/expiring"_s,
                  demoBistroRoute([logs](const RecordedRequest &request, const RouteParams &) {
                      bool ok = false;
                      const int days = request.queryValue(u"days"_s).toInt(&ok);
                      if (!ok || days < 1)
                          return demoFoodSafetyInvalid("days",
                                                       "The days must be a whole number above 0.");
                      const std::string until = demoFoodSafetyDay(days);
                      Json expiring = Json::array();
                      for (const Json &batch : logs->batches)
                          if (batch.value("expires_at", std::string()) <= until)
                              expiring.push_back(batch);
                      // This list answers under "batches", without "data".
                      return FakeResponse::json(200, Json{{"batches", std::move(expiring)}});
                  }));
    restaurant.on("POST", u"/api/v1/food-safety/batches/:id/quarantine"_s,
                  demoBistroWriteRoute([logs](const Json &body, const RouteParams &params) {
                      const Json &reason = json::member(body, "reason");
                      if (!reason.is_string() ||
                          QString::fromStdString(reason.get<std::string>()).trimmed().isEmpty())
                          return demoFoodSafetyInvalid("reason", "The reason field is required.");
                      for (Json &batch : logs->batches) {
                          if (batch.value("id", std::string()) !=
                              params.value(u"id"_s).toStdString())
                              continue;
                          batch["status"] = "quarantined";
                          batch["quarantine_reason"] = reason;
                          return FakeResponse::json(200, Json{{"data", batch}});
                      }
                      return FakeResponse::json(404, Json{{"message", "Batch not found."}});
                  }));
}

} // namespace kelvra::test
