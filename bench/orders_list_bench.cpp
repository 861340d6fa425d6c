// The back office's order list at 50 pages of 20 orders in a 1280 by 800 window offscreen:
// each page appended to the list model as the holder publishes it (the model's insertion and
// the view's layout of the rows in view), and the frame that shows it. The figure is the time
// per page.

#include "data/models/order_model.h"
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

constexpr int kOrdersBenchPages = 50;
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
        QList<OrderModel> shown;
        for (int page = 0; page < kOrdersBenchPages; ++page) {
            shown.append(book.mid(page * kOrdersBenchPageSize, kOrdersBenchPageSize));
            model.setOrders(shown);
            // Scrolled to the end, as the next page is asked for there.
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
            view->viewport()->repaint();
            QApplication::processEvents();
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
    state.counters["ms_per_page"] = appendingMs / (double(state.iterations()) * kOrdersBenchPages);
}

} // namespace

BENCHMARK(BM_OrdersListAppend)->Unit(benchmark::kMillisecond)->UseRealTime();
