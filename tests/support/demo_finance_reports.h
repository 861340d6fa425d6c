#pragma once
// The demo's tax, refunds, customer and staff reports of a period, made from the period's
// sales figures so they agree with the sales reports of the same days.

#include "foundation/utils/json.h"

#include <QtCore/QDate>

#include <cstdint>

namespace kelvra::test {

struct DemoPeriodSales {
    QDate to;
    int days = 0;
    int orders = 0;
    // Every sale of the period, tax included.
    std::int64_t grossCents = 0;
};

Json demoTaxSummaryReport(const DemoPeriodSales &sales);
// `returns` and `refundedCents` are the overview's figures.
Json demoRefundsReport(const DemoPeriodSales &sales, int returns, std::int64_t refundedCents);
// At most `top` customers, the biggest spenders first.
Json demoCustomerAnalyticsReport(const DemoPeriodSales &sales, int top);
Json demoStaffPerformanceReport(const DemoPeriodSales &sales);

} // namespace kelvra::test
