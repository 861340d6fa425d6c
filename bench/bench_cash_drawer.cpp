#include "bench_cash_drawer.h"

#include "foundation/utils/json.h"

#include <string>

namespace kelvra::bench {

QByteArray cashDrawerBenchAnswer()
{
    const char *types[] = {"cash_in",  "cash_in",   "cash_out", "paid_in",
                           "paid_out", "safe_drop", "tip_out",  "no_sale"};
    Json movements = Json::array();
    for (int i = 0; i < kCashDrawerBenchMovements; ++i) {
        const std::string stamp = "2026-01-05T" + std::to_string(10 + i % 12) + ":" +
                                  std::to_string(10 + i % 50) + ":00+05:00";
        movements.push_back(Json{{"id", "cdm-" + std::to_string(i)},
                                 {"type", types[i % 8]},
                                 {"amount", 12.5 + i % 300},
                                 {"reason", "Movement number " + std::to_string(i)},
                                 {"performed_by", {{"name", "Fathimath Zahir"}}},
                                 {"created_at", stamp},
                                 {"created_at_local", stamp}});
    }
    const Json session{{"id", "cds-bench"},
                       {"status", "open"},
                       {"currency", "MVR"},
                       {"blind_close", false},
                       {"opened_at_local", "2026-01-05T09:00:00+05:00"},
                       {"opened_by_staff", {{"name", "Fathimath Zahir"}}},
                       {"transactions", std::move(movements)}};
    const Json summary{
        {"opening_amount", 1500}, {"cash_sales", 98000.5}, {"expected_amount", 97000.5}};
    const Json answer{{"data", {{"session", session}, {"summary", summary}}}};
    return QByteArray::fromStdString(answer.dump());
}

} // namespace kelvra::bench
