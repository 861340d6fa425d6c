// The back office's quotation list at 80 pages of 25 quotations in a 1024 by 768 window
// offscreen: each page read from its JSON answer, appended to the held rows as the list holder
// does and handed to the list model (the model's insertion and the view's layout of the rows
// in view), and the frame that shows it. The figure is the time per page.

#include "data/models/paginated_result.h"
#include "data/models/quotation_model.h"
#include "features/quotations/ui/quotations_list_view.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace kelvra;

namespace {

constexpr int kQuotationsBenchPages = 80;
constexpr int kQuotationsBenchPageSize = 25;

// The answers as the backend sends them, one per page.
std::vector<Json> quotationsBenchAnswers()
{
    static const char *const statuses[] = {"draft",    "sent",   "pending_approval",
                                           "accepted", "viewed", "converted"};
    std::vector<Json> answers;
    for (int page = 1; page <= kQuotationsBenchPages; ++page) {
        Json rows = Json::array();
        for (int i = 0; i < kQuotationsBenchPageSize; ++i) {
            const int n = (page - 1) * kQuotationsBenchPageSize + i;
            rows.push_back(
                {{"id", "qt-" + std::to_string(n)},
                 {"quotation_number", "Q-" + std::to_string(10000 + n)},
                 {"status", statuses[n % 6]},
                 {"currency", n % 5 ? Json("EUR") : Json(nullptr)},
                 {"customer_name",
                  n % 4 ? Json("Customer " + std::to_string(n % 97)) : Json(nullptr)},
                 {"customer_email", "buyer" + std::to_string(n) + "@example.mv"},
                 {"subtotal", "1200.00"},
                 {"total_tax", 96.0},
                 {"total", 1296.0 + n},
                 {"requires_approval", n % 6 == 2},
                 {"issue_date", "2026-12-01"},
                 {"valid_until", n % 2 ? "2026-12-18" : "2027-01-31"},
                 {"created_at", "2026-12-01T09:12:00Z"},
                 {"items",
                  {{{"id", "l1"}, {"title", "Rice 5 kg"}, {"unit_price", 12.5}, {"quantity", 2}},
                   {{"id", "l2"},
                    {"title", "Tuna can"},
                    {"unit_price", "3.75"},
                    {"quantity", 10}}}}});
        }
        answers.push_back({{"data", rows},
                           {"meta",
                            {{"current_page", page},
                             {"last_page", kQuotationsBenchPages},
                             {"per_page", kQuotationsBenchPageSize},
                             {"total", kQuotationsBenchPages * kQuotationsBenchPageSize}}}});
    }
    return answers;
}

void BM_QuotationsListAppend(benchmark::State &state)
{
    applyTheme(*qApp, AppTheme::light());
    const std::vector<Json> answers = quotationsBenchAnswers();
    double rows = 0;
    double appendingMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QuotationsListModel model;
        auto view = std::make_unique<QuotationsListView>(&model, Clock::system());
        view->setOnTap([](const QuotationModel &) {});
        view->setOnLongPress([](const QuotationModel &) {});
        view->setHasMore(true);
        view->resize(1024, 768);
        view->show();
        QApplication::processEvents();
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        QList<QuotationModel> held;
        for (const Json &answer : answers) {
            const auto page = PaginatedResult<QuotationModel>::fromAnswer(answer);
            // The holder appends to a copy of the rows it holds.
            QList<QuotationModel> next = held;
            next.append(page.data());
            held = std::move(next);
            model.setQuotations(held);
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
    state.counters["ms_per_page"] =
        appendingMs / (double(state.iterations()) * kQuotationsBenchPages);
}

} // namespace

BENCHMARK(BM_QuotationsListAppend)->Unit(benchmark::kMillisecond)->UseRealTime();
