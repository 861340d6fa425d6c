// Speed of the floor's 20-second reload when the repository's memory has aged: 200 tables read
// from the loopback fake, saved on the device in one transaction (tables the server no longer
// lists removed), sorted by name and applied to the floor state. Wall-clock: the request, the
// hop to the database worker and back are included.

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/api/restaurant/floor_plan_api.h"
#include "data/local/database/app_database.h"
#include "data/repositories/restaurant/floor_plan_repository.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "storage/secure_storage_service.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/in_memory_secure_store.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <memory>

using namespace kelvra;

namespace {

constexpr int kFloorBenchTables = 200;

Json floorBenchTables()
{
    static const char *const statuses[] = {"available",       "seated",   "ordered",
                                           "check_presented", "reserved", "dirty"};
    Json tables = Json::array();
    // Server order is not name order: the state sorts them.
    for (int n = kFloorBenchTables; n > 0; --n) {
        Json table{{"id", QStringLiteral("T-%1").arg(n).toStdString()},
                   {"name", QStringLiteral("T%1").arg(n).toStdString()},
                   {"floor_plan_id", "F1"},
                   {"section_id", n % 2 ? "S1" : "S2"},
                   {"max_capacity", 2 + n % 6},
                   {"shape", n % 3 ? "square" : "round"},
                   {"status", statuses[n % 6]},
                   {"position_x", (n % 20) * 50},
                   {"position_y", (n / 20) * 80},
                   {"width", 80},
                   {"height", 80},
                   {"server_id", "st1"},
                   {"server_name", "Aisha"},
                   {"updated_at", "2026-12-15T08:30:00Z"}};
        if (n % 6 == 1 || n % 6 == 2) {
            table["current_order_id"] = QStringLiteral("O-%1").arg(n).toStdString();
            table["current_order_total"] = 42.5 + n;
            table["guest_count"] = 2 + n % 4;
            table["seated_at"] = "2026-12-15T08:00:00Z";
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

void BM_FloorStateApply(benchmark::State &state)
{
    QTemporaryDir dir;
    test::FakeClock clock;
    test::FakeBackend backend;
    backend.setClock(clock);
    backend.onJson("GET", FloorPlanApi::tablesPath(), Json{{"data", floorBenchTables()}});
    auto database =
        std::make_shared<AppDatabase>(dir.path() + QStringLiteral("/floor_bench.sqlite"));
    database->setClock(clock);
    auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
    connection->addInterceptor(std::make_unique<ErrorInterceptor>());
    auto api = std::make_shared<FloorPlanApi>(std::make_shared<ApiClient>(connection));
    auto repository = std::make_shared<FloorPlanRepository>(
        api, database, [] { return true; }, clock);
    auto notifier = std::make_shared<FloorPlanNotifier>(
        repository, [] { return std::optional<QString>(QStringLiteral("R1")); },
        std::make_shared<SecureStorageService>(std::make_shared<test::InMemorySecureStore>()),
        clock);
    // The first read fills the device's rows; every measured one replaces them.
    QCoro::waitFor(notifier->loadTables(QStringLiteral("F1")));

    for (auto _ : state) {
        // Aged past the repository's five minutes without firing the holder's timer.
        state.PauseTiming();
        clock.setNow(clock.now().addSecs(FloorPlanRepository::kMemorySeconds + 1));
        state.ResumeTiming();
        QCoro::waitFor(notifier->loadTables(QStringLiteral("F1")));
        benchmark::DoNotOptimize(notifier->state().tables.size());
    }
    if (notifier->state().tables.size() != kFloorBenchTables ||
        notifier->state().tables.front().name() != QStringLiteral("T1"))
        state.SkipWithError("the tables were not applied in name order");
    state.counters["tables"] = kFloorBenchTables;
    state.counters["requests"] =
        static_cast<double>(backend.count("GET", FloorPlanApi::tablesPath()));
    notifier->dispose();
}
BENCHMARK(BM_FloorStateApply)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
