// Speed of the report tabs' two heavy pieces: a large answer formatted once into a text table
// and shown (5,000 rows of 15 columns, as an orders list; 200 of 17, as a matrix of days by
// payment method), and a bar chart of 2,200 points laid out and hit-tested across its width.

#include "features/reports/state/report_format.h"
#include "features/reports/ui/report_blocks.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>
#include <benchmark/benchmark.h>

#include <memory>

using namespace kelvra;

namespace {

Json reportBlocksBenchAnswer(int rows, int columns)
{
    Json list = Json::array();
    for (int row = 0; row < rows; ++row) {
        Json entry = Json::object();
        entry["date"] = "2024-05-" + std::to_string(1 + row % 28);
        for (int column = 1; column < columns; ++column)
            entry["c" + std::to_string(column)] = (row * 37 + column * 11) % 100000 / 7.0;
        list.push_back(std::move(entry));
    }
    return Json{{"data", {{"rows", std::move(list)}}}};
}

void BM_ReportTableModel(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const int columns = int(state.range(1));
    const Json answer = reportBlocksBenchAnswer(rows, columns);
    const ReportMoneyFormat format(QStringLiteral("MVR"));
    QStringList heads;
    for (int column = 0; column < columns; ++column)
        heads << QStringLiteral("Column %1").arg(column);
    for (auto _ : state) {
        QList<QStringList> cells;
        cells.reserve(rows);
        for (const Json &entry : answer["data"]["rows"]) {
            QStringList row;
            row.reserve(columns);
            row << QString::fromStdString(entry["date"].get<std::string>());
            for (int column = 1; column < columns; ++column)
                row << formatMoney(format, entry["c" + std::to_string(column)]);
            cells.append(std::move(row));
        }
        // Shown as a tab shows it: in the page's scroll area, every row laid out.
        auto page = std::make_unique<QScrollArea>();
        page->setWidgetResizable(true);
        auto *table = new SimpleTable(heads, std::move(cells));
        page->setWidget(table);
        page->resize(1200, 600);
        page->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(table->model());
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ReportTableModel)->Args({5000, 15})->Args({200, 17})->Unit(benchmark::kMillisecond);

void BM_SeriesBarChartLayout(benchmark::State &state)
{
    QList<double> values;
    for (int i = 0; i < 2200; ++i)
        values.append((i * 131) % 977);
    int hits = 0;
    for (auto _ : state) {
        const SeriesBarLayout layout = seriesBarLayout(values, 1600, 140);
        for (int x = 0; x < 1600; ++x)
            hits += seriesBarAt(layout, x) >= 0 ? 1 : 0;
        benchmark::DoNotOptimize(layout.bars.data());
    }
    benchmark::DoNotOptimize(hits);
    state.counters["points"] = double(values.size());
}
BENCHMARK(BM_SeriesBarChartLayout)->Unit(benchmark::kMillisecond);

} // namespace
