// Speed of the dashboard's two heavy pieces: the sales trend painted offscreen with a year of
// days for the period and the one before (and 100 pointer moves across it, of which only the
// moves onto another day repaint), and a year-long dashboard answer read into its snapshot.

#include "data/models/dashboard/dashboard_snapshot.h"
#include "features/backoffice/ui/dashboard_trend_card.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

constexpr int kDashboardBenchDays = 365;

Json dashboardBenchSeries(const QDate &first)
{
    Json points = Json::array();
    for (int day = 0; day < kDashboardBenchDays; ++day) {
        points.push_back({{"date", first.addDays(day).toString(Qt::ISODate).toStdString()},
                          {"revenue", 1500 + (day * 137) % 2200 + 0.25},
                          {"orders", 10 + day % 17}});
    }
    return points;
}

Json dashboardBenchAnswer()
{
    const QDate first(2025, 1, 1);
    Json recent = Json::array();
    for (int i = 0; i < 5; ++i)
        recent.push_back({{"id", i}, {"order_number", 1000 + i}, {"total_price", 12.5 * i}});
    return Json{
        {"period", {{"from", "2025-01-01T00:00:00+05:00"}, {"to", "2025-12-31T23:59:59+05:00"}}},
        {"sales", {{"orders", 5000}, {"gross_sales", 912345.5}, {"change_pct", 4.2}}},
        {"orders_by_status", {{"paid", 4700}, {"pending", 200}, {"refunded", 100}}},
        {"recent_orders", recent},
        {"sales_over_time",
         {{"current", dashboardBenchSeries(first)},
          {"previous", dashboardBenchSeries(first.addDays(-kDashboardBenchDays))},
          {"previous_2", dashboardBenchSeries(first.addDays(-2 * kDashboardBenchDays))}}}};
}

void BM_SalesTrendPaint(benchmark::State &state)
{
    const Json answer = dashboardBenchAnswer();
    const DashboardSnapshot snapshot = DashboardSnapshot::fromJson(answer, QDateTime());
    dashboard_ui::SalesTrendCard card(snapshot.salesOverTime(), QStringLiteral("MVR"));
    card.resize(1200, 360);
    card.show();
    QCoreApplication::processEvents();
    dashboard_ui::SalesTrendChart *chart = card.chart();
    QImage image(chart->size(), QImage::Format_ARGB32_Premultiplied);
    int repaints = 0;
    for (auto _ : state) {
        // One paint of the chart, then a pass of the pointer across it.
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            chart->painter().paint(painter, QSizeF(chart->size()));
        }
        const int before = chart->repaints();
        // Over a month of the year's days: most moves stay on the same day.
        const double span = (chart->width() - 56) * 30.0 / (kDashboardBenchDays - 1);
        for (int move = 0; move < 100; ++move)
            card.updateHover(QPointF(44 + move * span / 99.0, 80));
        repaints += chart->repaints() - before;
        card.clearHover();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = double(snapshot.salesOverTime().current().size());
    state.counters["repaints_per_pass"] =
        benchmark::Counter(double(repaints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SalesTrendPaint)->Unit(benchmark::kMillisecond);

void BM_DashboardSnapshotRead(benchmark::State &state)
{
    const Json answer = dashboardBenchAnswer();
    const QDateTime now(QDate(2025, 12, 31), QTime(12, 0));
    for (auto _ : state) {
        const DashboardSnapshot snapshot = DashboardSnapshot::fromJson(answer, now);
        benchmark::DoNotOptimize(snapshot.salesOverTime().current().constData());
    }
    state.counters["points"] = double(3 * kDashboardBenchDays);
}
BENCHMARK(BM_DashboardSnapshotRead)->Unit(benchmark::kMillisecond);

} // namespace
