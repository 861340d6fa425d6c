// The back office's customer list at 1,000 pages of 50 customers in a 1280 by 800 window
// offscreen: each page appended as the holder does it (its next state a copy of the last with
// the page appended), handed to the list model (the model's insertion and the view's layout
// of the rows in view), and the frame that shows it. The figures are the time per page, the
// first ten pages' and the last ten's, the GUI thread's own CPU per page, and the resident
// memory at the end.

#include "bench_catalogue.h"
#include "bench_gui_thread.h"
#include "data/models/customer_model.h"
#include "features/customers/state/customer_admin_provider.h"
#include "features/customers/ui/customers_list_view.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace kelvra;

namespace {

constexpr int kCustomersBenchPages = 1000;
constexpr int kCustomersBenchEdgePages = 10;
constexpr int kCustomersBenchPageSize = 50;

QList<CustomerModel> customersBenchBook()
{
    static const char *const tags[] = {"vip", "wholesale", "staff", "online", "resort"};
    QList<CustomerModel> customers;
    for (int i = 0; i < kCustomersBenchPages * kCustomersBenchPageSize; ++i) {
        Json tagList = Json::array();
        for (int t = 0; t < i % 5; ++t)
            tagList.push_back(tags[(i + t) % 5]);
        const double limit = i % 4 == 0 ? 1000.0 : 0.0;
        const Json customer = {{"id", "c-" + std::to_string(i)},
                               {"first_name", "Customer"},
                               {"last_name", std::to_string(i)},
                               {"email", "customer" + std::to_string(i) + "@example.mv"},
                               {"phone", "+9607" + std::to_string(100000 + i)},
                               {"accepts_marketing", i % 3 == 0},
                               {"tags", tagList},
                               {"orders_count", i % 40},
                               {"total_spent", 12.5 * (i % 400)},
                               {"credit_limit", limit},
                               {"credit_used", limit * (i % 7) / 6.0}};
        customers.append(CustomerModel::fromJson(customer));
    }
    return customers;
}

void BM_CustomerListAppend(benchmark::State &state)
{
    applyTheme(*qApp, AppTheme::light());
    const QList<CustomerModel> book = customersBenchBook();
    double rows = 0;
    double appendingMs = 0;
    double firstMs = 0;
    double lastMs = 0;
    bench::GuiThreadMeter meter;
    for (auto _ : state) {
        state.PauseTiming();
        CustomersListModel model;
        auto view = std::make_unique<CustomersListView>(&model);
        view->setCurrency(QStringLiteral("MVR"));
        view->setOnTap([](const CustomerModel &) {});
        view->setHasMore(true);
        view->resize(1280, 800);
        view->show();
        QApplication::processEvents();
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        meter.start();
        // The holder's list, whatever its kind.
        using Held = decltype(CustomerListState{}.customers);
        Held shown;
        for (int page = 0; page < kCustomersBenchPages; ++page) {
            const auto pageStarted = std::chrono::steady_clock::now();
            Held next = shown;
            next.append(book.mid(page * kCustomersBenchPageSize, kCustomersBenchPageSize));
            shown = std::move(next);
            model.setCustomers(shown);
            // Scrolled to the end, as the next page is asked for there.
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
            view->viewport()->repaint();
            QApplication::processEvents();
            const double pageMs = std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - pageStarted)
                                      .count();
            if (page < kCustomersBenchEdgePages)
                firstMs += pageMs;
            if (page >= kCustomersBenchPages - kCustomersBenchEdgePages)
                lastMs += pageMs;
        }
        meter.stop();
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
    state.counters["ms_per_page"] = appendingMs / (rounds * kCustomersBenchPages);
    state.counters["first_pages_ms"] = firstMs / (rounds * kCustomersBenchEdgePages);
    state.counters["last_pages_ms"] = lastMs / (rounds * kCustomersBenchEdgePages);
    state.counters["rss_mb"] = bench::residentMb();
    state.counters["gui_cpu_ms_per_page"] = meter.cpuMs() / (rounds * kCustomersBenchPages);
}

} // namespace

BENCHMARK(BM_CustomerListAppend)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
