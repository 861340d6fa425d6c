// Speed of loading a busy delivery board: 2,000 deliveries in every status (drivers by name or
// as objects, either address key), 200 drivers and 50 zones, from answer text through the
// lenient readers into the three tabs' models, each delivery with its steps. Reported in ms
// per load, with the counter `rows` (aim: under 30 ms).

#include "features/restaurant/common/ui/service_board_list.h"
#include "features/restaurant/guests/state/delivery_provider.h"
#include "features/restaurant/guests/ui/delivery_ops_screen.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kelvra;

namespace {

constexpr int kDeliveryBenchDeliveries = 2000;
constexpr int kDeliveryBenchDrivers = 200;
constexpr int kDeliveryBenchZones = 50;

struct DeliveryBenchAnswers {
    std::string deliveries;
    std::string drivers;
    std::string zones;
    std::string stats;
};

DeliveryBenchAnswers deliveryBenchAnswers()
{
    static const char *const statuses[] = {"pending", "assigned",  "picked_up", "in_transit",
                                           "arrived", "delivered", "failed",    "returned"};
    Json deliveries = Json::array();
    for (int n = 0; n < kDeliveryBenchDeliveries; ++n) {
        Json row{{"id", "dl-" + std::to_string(n)},
                 {"order_number", 5000 + n},
                 {"status", statuses[n % 8]},
                 {"total", 120.5 + n % 40}};
        row[n % 2 ? "address" : "delivery_address"] = "Magu " + std::to_string(n % 97);
        if (n % 3 == 0)
            row["driver_name"] = "Driver " + std::to_string(n % kDeliveryBenchDrivers);
        else if (n % 3 == 1)
            row["driver"] = Json{{"id", n % kDeliveryBenchDrivers},
                                 {"name", "Driver " + std::to_string(n % kDeliveryBenchDrivers)}};
        deliveries.push_back(std::move(row));
    }
    Json drivers = Json::array();
    for (int n = 0; n < kDeliveryBenchDrivers; ++n)
        drivers.push_back(Json{{"id", n},
                               {"name", "Driver " + std::to_string(n)},
                               {"status", n % 3 ? "busy" : "available"},
                               {"vehicle_type", n % 2 ? "scooter" : "car"}});
    Json zones = Json::array();
    for (int n = 0; n < kDeliveryBenchZones; ++n)
        zones.push_back(Json{{"id", n},
                             {"name", "Zone " + std::to_string(n)},
                             {"delivery_fee", 20 + n % 7 * 2.5},
                             {"min_order", 100 + n}});
    return {Json{{"data", deliveries}}.dump(), Json{{"data", drivers}}.dump(),
            Json{{"data", zones}}.dump(),
            Json{{"data", {{"active", 1500}, {"completed_today", 250}, {"avg_delivery_time", 31}}}}
                .dump()};
}

void BM_DeliveryBoardLoad(benchmark::State &state)
{
    const DeliveryBenchAnswers answers = deliveryBenchAnswers();
    ServiceBoardModel deliveries;
    ServiceBoardModel drivers;
    ServiceBoardModel zones;
    qsizetype rows = 0;
    for (auto _ : state) {
        DeliveryBoard board = DeliveryBoard::fromAnswers(
            Json::parse(answers.deliveries), Json::parse(answers.drivers),
            Json::parse(answers.zones), Json::parse(answers.stats));
        DeliveryState loaded;
        loaded.deliveries = std::move(board.deliveries);
        loaded.drivers = std::move(board.drivers);
        loaded.zones = std::move(board.zones);
        loaded.stats = std::move(board.stats);
        DeliveryTabRows tabs = deliveryTabRows(loaded);
        rows = tabs.deliveries.size() + tabs.drivers.size() + tabs.zones.size();
        deliveries.setRows(std::move(tabs.deliveries));
        drivers.setRows(std::move(tabs.drivers));
        zones.setRows(std::move(tabs.zones));
        benchmark::DoNotOptimize(deliveries.rowCount());
        // A new board each round, so the models take every row again; not measured.
        state.PauseTiming();
        deliveries.setRows({});
        drivers.setRows({});
        zones.setRows({});
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}

} // namespace

BENCHMARK(BM_DeliveryBoardLoad)->Unit(benchmark::kMillisecond);
