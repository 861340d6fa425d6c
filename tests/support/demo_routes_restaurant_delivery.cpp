// Demo routes of the bistro's delivery board: a delivery in every status (one with its driver
// as an object, one unassigned), the drivers with their availability, the zones with their
// fees and the figures counted from the deliveries. Each status step is taken only from the
// statuses that allow it, as the server does, and kept for this backend's life.

#include "foundation/utils/json.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/recorded_request.h"

#include <memory>
#include <set>
#include <string>

namespace kelvra::test {

namespace {

struct DemoDeliveryBoard {
    Json deliveries = Json::array();
};

Json demoDeliveriesAtStart()
{
    return Json::array({
        {{"id", "dl-1"},
         {"order_number", "R-5101"},
         {"status", "pending"},
         {"delivery_address", "Majeedhee Magu 12, Malé"}},
        {{"id", "dl-2"},
         {"order_number", "R-5102"},
         {"status", "assigned"},
         {"delivery_address", "Boduthakurufaanu Magu 4"},
         {"driver_name", "Ibrahim Nazeer"}},
        {{"id", "dl-3"},
         {"order_number", "R-5103"},
         {"status", "picked_up"},
         {"address", "Chandhanee Magu 8"},
         {"driver", {{"id", "dr-2"}, {"name", "Mariyam Shaheen"}}}},
        {{"id", "dl-4"},
         {"order_number", "R-5104"},
         {"status", "in_transit"},
         {"delivery_address", "Orchid Magu 3"},
         {"driver_name", "Ali Rasheed"}},
        {{"id", "dl-5"},
         {"order_number", "R-5105"},
         {"status", "arrived"},
         {"delivery_address", "Sosun Magu 21"},
         {"driver_name", "Ibrahim Nazeer"}},
        {{"id", "dl-6"},
         {"order_number", "R-5106"},
         {"status", "delivered"},
         {"delivery_address", "Ameer Ahmed Magu 2"},
         {"driver_name", "Mariyam Shaheen"}},
        {{"id", "dl-7"},
         {"order_number", "R-5107"},
         {"status", "failed"},
         {"delivery_address", "Fareedhee Magu 9"},
         {"driver_name", "Ali Rasheed"},
         {"failure_reason", "No one home"}},
    });
}

Json demoDrivers()
{
    return Json::array({
        {{"id", "dr-1"},
         {"name", "Ibrahim Nazeer"},
         {"status", "busy"},
         {"vehicle_type", "scooter"}},
        {{"id", "dr-2"}, {"name", "Mariyam Shaheen"}, {"status", "available"}, {"vehicle", "bike"}},
        {{"id", "dr-3"}, {"name", "Ali Rasheed"}, {"status", "busy"}, {"vehicle_type", "car"}},
        {{"id", "dr-4"}, {"name", "Hassan Fayaz"}, {"status", "off"}},
    });
}

Json demoZones()
{
    return Json::array({
        {{"id", "z-1"}, {"name", "Malé North"}, {"delivery_fee", 25}, {"min_order", 100}},
        {{"id", "z-2"}, {"name", "Malé South"}, {"delivery_fee", 30}},
        {{"id", "z-3"}, {"name", "Hulhumalé"}, {"delivery_fee", 62.5}, {"min_order", 250}},
    });
}

Json demoDeliveryStats(const Json &deliveries)
{
    int active = 0;
    int delivered = 0;
    for (const Json &delivery : deliveries) {
        const std::string status = delivery.value("status", std::string());
        if (status == "delivered")
            ++delivered;
        else if (status != "failed")
            ++active;
    }
    return Json{{"active", active},
                {"completed_today", delivered},
                {"failed_today", 1},
                {"avg_delivery_time", 34}};
}

Json *demoDeliveryById(DemoDeliveryBoard &board, const QString &id)
{
    for (Json &delivery : board.deliveries)
        if (QString::fromStdString(delivery.value("id", std::string())) == id)
            return &delivery;
    return nullptr;
}

struct DemoDeliveryStep {
    const char *path;
    std::set<std::string> from;
    const char *to;
};

} // namespace

void registerDemoRestaurantDeliveryRoutes(FakeBackend &restaurant)
{
    const auto board = std::make_shared<DemoDeliveryBoard>();
    board->deliveries = demoDeliveriesAtStart();
    restaurant.on("GET", QStringLiteral("/api/v1/delivery"),
                  demoBistroRoute([board](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(200, Json{{"data", board->deliveries}});
                  }));
    restaurant.on("GET", QStringLiteral("/api/v1/delivery/drivers"),
                  demoBistroRoute([](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(200, Json{{"data", demoDrivers()}});
                  }));
    restaurant.on("GET", QStringLiteral("/api/v1/delivery/zones"),
                  demoBistroRoute([](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(200, Json{{"data", demoZones()}});
                  }));
    restaurant.on(
        "GET", QStringLiteral("/api/v1/delivery/stats"),
        demoBistroRoute([board](const RecordedRequest &, const RouteParams &) {
            return FakeResponse::json(200, Json{{"data", demoDeliveryStats(board->deliveries)}});
        }));
    const DemoDeliveryStep steps[] = {
        {"picked-up", {"pending", "assigned"}, "picked_up"},
        {"in-transit", {"picked_up"}, "in_transit"},
        {"arrived", {"in_transit"}, "arrived"},
        {"delivered", {"in_transit", "arrived"}, "delivered"},
        {"failed", {}, "failed"},
    };
    for (const DemoDeliveryStep &step : steps) {
        restaurant.on(
            "POST", QStringLiteral("/api/v1/delivery/:id/") + QString::fromLatin1(step.path),
            demoBistroWriteRoute([board, step](const Json &body, const RouteParams &params) {
                Json *delivery = demoDeliveryById(*board, params.value(QStringLiteral("id")));
                if (!delivery)
                    return FakeResponse::json(404, Json{{"message", "Delivery not found."}});
                const std::string status = delivery->value("status", std::string("pending"));
                const bool final = status == "delivered" || status == "failed";
                const bool allowed = step.from.empty() ? !final : step.from.contains(status);
                if (!allowed)
                    return FakeResponse::json(
                        422, Json{{"message", "The delivery cannot move from " + status + "."}});
                if (std::string(step.to) == "failed") {
                    const Json &reason = json::member(body, "reason");
                    if (!reason.is_string() || reason.get<std::string>().empty())
                        return FakeResponse::json(
                            422, Json{{"message", "The reason field is required."},
                                      {"errors", {{"reason", {"The reason field is required."}}}}});
                    (*delivery)["failure_reason"] = reason;
                }
                (*delivery)["status"] = step.to;
                return FakeResponse::json(200, Json{{"data", *delivery}});
            }));
    }
}

} // namespace kelvra::test
