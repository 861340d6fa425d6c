// The back office's order list at 500 pages of 20 orders in a 1280 by 800 window offscreen:
// each page appended as the holder does it (its next state a copy of the last with the page
// appended), handed to the list model (the model's insertion and the view's layout of the rows
// in view), and the frame that shows it. The figures are the time per page, the first ten
// pages' and the last ten's, and the resident memory at the end.

#include "bench_catalogue.h"
#include "data/models/order_model.h"
#include "features/orders/state/orders_provider.h"
#include "features/orders/ui/orders_list_view.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace kelvra;

namespace {

constexpr int kOrdersBenchPages = 500;
constexpr int kOrdersBenchEdgePages = 10;
constexpr int kOrdersBenchPageSize = 20;

QList<OrderModel> ordersBenchBook()
{
    static const char *const sources[] = {"pos", "web", "whatsapp"};
    static const char *const statuses[] = {"paid", "pending", "partially_paid", "refunded"};
    QList<OrderModel> orders;
    for (int i = 0; i < kOrdersBenchPages * kOrdersBenchPageSize; ++i) {
        const Json order = {{"id", "o-" + std::to_string(i)},
                            {"order_number", 100000 - i},
                            {"customer_name", "Customer " + std::to_string(i % 97)},
                            {"financial_status", statuses[i % 4]},
                            {"fulfillment_status", i % 3 ? "unfulfilled" : "fulfilled"},
                            {"source_name", sources[i % 3]},
                            {"is_pos_order", i % 3 == 0},
                            {"total_price", 10.0 + i},
                            {"created_at", "2026-12-14T09:12:00Z"},
                            {"line_items",
                             {{{"id", "l1"}, {"title", "Rice 5 kg"}, {"quantity", 2}},
                              {{"id", "l2"}, {"title", "Tuna can"}, {"quantity", 1}}}}};
        orders.append(OrderModel::fromJson(order));
    }
    return orders;
}

void BM_OrdersListAppend(benchmark::State &state)
{
    applyTheme(*qApp, AppTheme::light());
    const QList<OrderModel> book = ordersBenchBook();
    double rows = 0;
    double appendingMs = 0;
    double firstMs = 0;
    double lastMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        OrdersListModel model;
        auto view = std::make_unique<OrdersListView>(&model, Clock::system());
        view->setMoneyFormat(
            [](double amount) { return formatMoney(amount, QStringLiteral("MVR")); });
        view->setOnTap([](const OrderModel &) {});
        view->setHasMore(true);
        view->resize(1280, 800);
        view->show();
        QApplication::processEvents();
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        // The holder's list, whatever its kind.
        using Held = decltype(OrdersState{}.orders);
        Held shown;
        for (int page = 0; page < kOrdersBenchPages; ++page) {
            const auto pageStarted = std::chrono::steady_clock::now();
            Held next = shown;
            next.append(book.mid(page * kOrdersBenchPageSize, kOrdersBenchPageSize));
            shown = std::move(next);
            model.setOrders(shown);
            // Scrolled to the end, as the next page is asked for there.
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
            view->viewport()->repaint();
            QApplication::processEvents();
            const double pageMs = std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - pageStarted)
                                      .count();
            if (page < kOrdersBenchEdgePages)
                firstMs += pageMs;
            if (page >= kOrdersBenchPages - kOrdersBenchEdgePages)
                lastMs += pageMs;
        }
        appendingMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        rows = model.rowCount();
        state.PauseTiming();
        view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    const double rounds = double(state.iterations());
    state.counters["ms_per_page"] = appendingMs / (rounds * kOrdersBenchPages);
    state.counters["first_pages_ms"] = firstMs / (rounds * kOrdersBenchEdgePages);
    state.counters["last_pages_ms"] = lastMs / (rounds * kOrdersBenchEdgePages);
    state.counters["rss_mb"] = bench::residentMb();
}

} // namespace

BENCHMARK(BM_OrdersListAppend)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
