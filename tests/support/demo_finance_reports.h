#pragma once
// The demo's tax, refunds, customer and staff reports of a period, counted from the store's
// book of orders (demo_sales_book.h) as the sales reports of the same days are.

#include "foundation/utils/json.h"
#include "support/demo_sales_book.h"

#include <QtCore/QDate>
#include <QtCore/QList>

namespace kelvra::test {

// `sales` are the period's, `rates` the store's tax rates as the tax rates route lists them
// (each one stands in the report, with what the period collected at it).
Json demoTaxSummaryReport(const QList<DemoBookSale> &sales, const Json &rates);
// The period's refunds by reason, status and how they were given back.
Json demoRefundsReport(const QList<DemoBookRefund> &refunds);
// At most `top` customers, the biggest spenders first; `book` is every order the store holds,
// for who is new and what each has spent in all.
Json demoCustomerAnalyticsReport(const QList<DemoBookSale> &sales, const QList<DemoBookSale> &book,
                                 int top);
Json demoStaffPerformanceReport(const QList<DemoBookSale> &sales);

} // namespace kelvra::test
