#pragma once
// The sales tab's headline figures of one period, read from five answers (summary, refunds,
// payments, staff, top products); money in whole cents as the backend gave it.

#include "foundation/utils/json.h"

#include <cstdint>
#include <optional>

namespace kelvra {

// The comparison period the backend sends with the summary; it has no count of returns.
struct ReportsOverviewPeriod {
    std::int64_t orders = 0;
    std::int64_t grossSalesCents = 0;
    std::int64_t netSalesCents = 0;
    std::int64_t totalTaxCents = 0;
    std::int64_t totalDiscountsCents = 0;
    std::int64_t avgOrderValueCents = 0;
    std::int64_t refundsCents = 0;

    bool operator==(const ReportsOverviewPeriod &) const = default;
};

struct ReportsOverview {
    std::int64_t orders = 0;
    std::int64_t grossSalesCents = 0;
    std::int64_t netSalesCents = 0;
    std::int64_t totalTaxCents = 0;
    std::int64_t totalDiscountsCents = 0;
    std::int64_t avgOrderValueCents = 0;
    std::int64_t returns = 0;
    std::int64_t refundsCents = 0;
    std::optional<ReportsOverviewPeriod> previous;

    bool operator==(const ReportsOverview &) const = default;

    // `summary` is the sales summary's answer, `refunds` the refunds report's. The previous
    // period is `data.previous`, else `data.compare.previous` (its `totals` when it has them);
    // none when that is empty or no object.
    static ReportsOverview fromAnswers(const Json &summary, const Json &refunds);
};

} // namespace kelvra
