// Speed of the menu import's review: 500 rows as an extraction answer gives them (a large
// photographed menu) read into rows, checked and turned into the import body, as one press of
// "Review and create" does on the interface thread.

#include "features/restaurant/menu/state/menu_import_review.h"

#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

constexpr int kMenuImportBenchRows = 500;

Json menuImportBenchAnswer()
{
    Json rows = Json::array();
    for (int n = 0; n < kMenuImportBenchRows; ++n) {
        Json row{{"category", "Category " + std::to_string(n % 12)},
                 {"name", "Dish number " + std::to_string(n)},
                 {"price", std::to_string(10 + n % 90) + (n % 2 ? ".50" : "")}};
        if (n % 3 == 0)
            row["requires_kitchen"] = n % 2 == 0;
        rows.push_back(std::move(row));
    }
    return Json{{"data", std::move(rows)}};
}

void BM_MenuImportReview(benchmark::State &state)
{
    const QList<MenuImportRow> rows = menuImportRowsFromAnswer(menuImportBenchAnswer());
    const QString requestId = QStringLiteral("0b8f6a52-6c1e-4b36-9a55-3f1f0c1f2d6e");
    std::size_t items = 0;
    for (auto _ : state) {
        const std::optional<QString> error = menuImportRowsError(rows);
        const Json body = menuImportBody(requestId, QStringLiteral("menu-1"), rows);
        items = body["items"].size();
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(body);
    }
    if (items != kMenuImportBenchRows)
        state.SkipWithError("the body lost rows");
    state.counters["rows"] = kMenuImportBenchRows;
}

} // namespace

BENCHMARK(BM_MenuImportReview)->Unit(benchmark::kMillisecond);
