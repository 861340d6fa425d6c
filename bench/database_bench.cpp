// Speed of the local database through its engine: a batch of cache rows in one transaction,
// one durable commit, and a key lookup in a large table. Each call includes the hop to the
// worker thread and back, as the application pays it, so times are wall-clock.

#include "data/local/database/app_database.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

using namespace kelvra;

namespace {

const QString kInsert = QStringLiteral(
    "INSERT INTO cache_entries (key, data, updated_at) VALUES (?, ?, ?) "
    "ON CONFLICT (key) DO UPDATE SET data = excluded.data, updated_at = excluded.updated_at");
const QString kLookup = QStringLiteral("SELECT data FROM cache_entries WHERE key = ?");

struct BenchDatabase {
    QTemporaryDir dir;
    AppDatabase db{dir.path() + QStringLiteral("/bench.sqlite")};
};

void fill(AppDatabase &db, int rows)
{
    QCoro::waitFor(db.transaction([rows](SqliteConnection &c) {
        for (int i = 0; i < rows; ++i) {
            auto statement = c.prepare(kInsert);
            statement.bindAll({QStringLiteral("key_%1").arg(i),
                               QStringLiteral("{\"value\":%1}").arg(i), std::int64_t(i)});
            statement.execute();
        }
    }));
}

void BM_BatchInsert10kCacheRowsInOneTransaction(benchmark::State &state)
{
    BenchDatabase bench;
    for (auto _ : state) {
        fill(bench.db, 10'000);
        state.PauseTiming();
        QCoro::waitFor(bench.db.run(
            [](SqliteConnection &c) { c.execute(QStringLiteral("DELETE FROM cache_entries")); }));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_BatchInsert10kCacheRowsInOneTransaction)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SingleDurableCommit(benchmark::State &state)
{
    BenchDatabase bench;
    std::int64_t n = 0;
    for (auto _ : state) {
        QCoro::waitFor(bench.db.run([i = n++](SqliteConnection &c) {
            c.execute(kInsert, {QStringLiteral("commit_key"), QStringLiteral("{}"), i});
        }));
    }
}
BENCHMARK(BM_SingleDurableCommit)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PointLookupByKeyIn100kRows(benchmark::State &state)
{
    BenchDatabase bench;
    fill(bench.db, 100'000);
    int i = 0;
    for (auto _ : state) {
        const QString key = QStringLiteral("key_%1").arg((i++ * 7919) % 100'000);
        auto value = QCoro::waitFor(
            bench.db.run([key](SqliteConnection &c) { return c.queryValue(kLookup, {key}); }));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_PointLookupByKeyIn100kRows)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same lookups without the thread hop: 1,000 per job, as a batch read would do them.
void BM_PointLookupByKeyIn100kRowsOnWorker(benchmark::State &state)
{
    BenchDatabase bench;
    fill(bench.db, 100'000);
    for (auto _ : state) {
        QCoro::waitFor(bench.db.run([](SqliteConnection &c) {
            for (int i = 0; i < 1000; ++i) {
                auto value =
                    c.queryValue(kLookup, {QStringLiteral("key_%1").arg((i * 7919) % 100'000)});
                benchmark::DoNotOptimize(value);
            }
        }));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PointLookupByKeyIn100kRowsOnWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
