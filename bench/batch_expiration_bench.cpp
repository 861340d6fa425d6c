// The expiration page's "Expiring soon" list over a store with 5,000 batches expiring within
// the window: the server's answer read into batch records and handed to the list's model,
// which works out every badge, then the rows first in view asked for what they show. ms is the
// time until those first rows can be drawn (aim: under 50); rows counts the list's rows.

#include "data/repositories/inventory_batch_repository.h"
#include "features/inventory/ui/batch_expiration_screen.h"

#include <QtCore/QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>

#include <string>

using namespace kelvra;

namespace {

constexpr int kExpiringBenchBatches = 5'000;
constexpr int kExpiringBenchFirstRows = 12;

const Json &expiringAnswer()
{
    static const Json answer = [] {
        Json batches = Json::array();
        for (int index = 0; index < kExpiringBenchBatches; ++index) {
            const std::string id = std::to_string(index);
            const int days = index % 31;
            batches.push_back(
                Json{{"id", "b-" + id},
                     {"batch_number", "BN-" + id},
                     {"lot_number", index % 3 ? Json("L-" + id) : Json(nullptr)},
                     {"status", "active"},
                     {"variant_id", "v-" + std::to_string(index % 400)},
                     {"variant_sku", "SKU-" + std::to_string(index % 400)},
                     {"variant_title", "Single"},
                     {"product_title", "Product " + std::to_string(index % 400)},
                     {"expiration_date", "2027-01-05T00:00:00Z"},
                     {"is_expired", false},
                     {"days_until_expiration", days},
                     {"total_available", index % 7 == 0 ? Json(2.5) : Json(index % 40)},
                     {"levels", Json::array()}});
        }
        return Json{{"data", {{"batches", std::move(batches)}}}};
    }();
    return answer;
}

void BM_BatchExpirationList(benchmark::State &state)
{
    const Json &answer = expiringAnswer();
    ExpiringBatchesModel model(true);
    qsizetype shown = 0;
    qint64 readingNs = 0;
    for (auto _ : state) {
        QElapsedTimer reading;
        reading.start();
        QList<InventoryBatch> batches = InventoryBatchRepository::batchListOf(answer);
        readingNs += reading.nsecsElapsed();
        model.present(std::move(batches));
        for (int row = 0; row < kExpiringBenchFirstRows; ++row) {
            const QModelIndex index = model.index(row);
            benchmark::DoNotOptimize(index.data().toString());
            benchmark::DoNotOptimize(index.data(ExpiringBatchesModel::subtitleRole).toString());
            benchmark::DoNotOptimize(index.data(ExpiringBatchesModel::badgeRole).toString());
        }
        shown = model.rowCount();
    }
    state.counters["rows"] = double(shown);
    // Of the time, what reading the records took.
    state.counters["read_ms"] =
        double(readingNs) / 1e6 / double(std::max<qint64>(1, state.iterations()));
}
BENCHMARK(BM_BatchExpirationList)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
