// The back office's bill list at 80 pages of 25 bills: each page read from its JSON answer,
// appended to the held rows as the list holder does, handed to the list model (a row
// insertion), and the quick figures recomputed over every bill held, as the Finance page and
// the list do after each page. The figure is the time per page.

#include "data/models/expense_model.h"
#include "features/expenses/state/expenses_provider.h"
#include "features/expenses/ui/expenses_list_model.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace kelvra;

namespace {

constexpr int kExpensesBenchPages = 80;
constexpr int kExpensesBenchPageSize = 25;

std::vector<Json> expensesBenchAnswers()
{
    static const char *const statuses[] = {
        "draft", "pending_approval", "approved", "partially_paid", "paid", "void"};
    std::vector<Json> answers;
    for (int page = 1; page <= kExpensesBenchPages; ++page) {
        Json rows = Json::array();
        for (int i = 0; i < kExpensesBenchPageSize; ++i) {
            const int n = (page - 1) * kExpensesBenchPageSize + i;
            rows.push_back({{"id", "exp-" + std::to_string(n)},
                            {"expense_number", "EXP-" + std::to_string(10000 + n)},
                            {"status", statuses[n % 6]},
                            {"payment_status", n % 6 == 4 ? "paid" : "unpaid"},
                            {"expense_date", n % 2 ? "2026-12-01" : "2026-11-20T09:12:00Z"},
                            {"due_date", n % 3 ? Json("2026-12-10") : Json(nullptr)},
                            {"vendor", {{"id", "v"}, {"name", "Vendor " + std::to_string(n % 40)}}},
                            {"category", {{"name", "Utilities"}}},
                            {"currency_code", n % 7 ? Json("MVR") : Json("EUR")},
                            {"subtotal", "120.00"},
                            {"tax_total", 9.6},
                            {"total", 129.6 + n},
                            {"paid_amount", 0},
                            {"balance_due", 129.6 + n},
                            {"reference", "INV-" + std::to_string(n)}});
        }
        answers.push_back({{"data", rows},
                           {"meta",
                            {{"current_page", page},
                             {"last_page", kExpensesBenchPages},
                             {"per_page", kExpensesBenchPageSize},
                             {"total", kExpensesBenchPages * kExpensesBenchPageSize}}}});
    }
    return answers;
}

void BM_ExpensesListAppend(benchmark::State &state)
{
    const std::vector<Json> answers = expensesBenchAnswers();
    const QDateTime now(QDate(2026, 12, 15), QTime(9, 0));
    double rows = 0;
    double totalMs = 0;
    for (auto _ : state) {
        ExpensesListModel model;
        PagedRows<ExpenseModel> held;
        const auto started = std::chrono::steady_clock::now();
        for (const Json &answer : answers) {
            QList<ExpenseModel> page;
            for (const Json &row : json::member(answer, "data"))
                page << ExpenseModel::fromJson(row);
            held.append(std::move(page));
            model.setBills(held);
            benchmark::DoNotOptimize(computeExpensesQuickStats(held, now, QStringLiteral("MVR")));
        }
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        rows = double(model.rowCount());
    }
    state.counters["rows"] = rows;
    state.counters["ms_per_page"] =
        benchmark::Counter(totalMs / (double(state.iterations()) * kExpensesBenchPages));
}

BENCHMARK(BM_ExpensesListAppend)->Unit(benchmark::kMillisecond);

} // namespace
