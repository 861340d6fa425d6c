#pragma once
// The reports' shared choice and entries: the period (a preset or the custom dates), the
// sales source, the overview, the sales tab's reports and their two top-product choices, and
// the one refresh of every report. The period, source and choices outlive the screen; the
// report entries are dropped when nothing shows them.

#include "data/models/reports/reports_overview.h"
#include "features/reports/state/finance_report_rows.h"
#include "features/reports/state/sales_report_rows.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <memory>

namespace kelvra {

class ProviderContainer;

enum class ReportRange { today, last7Days, last30Days, custom };

QString reportRangeName(ReportRange range);

// Both days included; `from` is never after `to` for the ranges made here.
struct ReportDateRange {
    QDate from;
    QDate to;

    bool operator==(const ReportDateRange &) const = default;
};

// A preset's days ending today: 1, 7 or 30 calendar days (a clock change inside the span
// changes nothing). `custom` gives the 7 days too.
ReportDateRange reportRangeFor(ReportRange range, const QDate &today);

class ReportRangeNotifier final : public Notifier<ReportRange> {
public:
    ReportRangeNotifier()
        : Notifier(ReportRange::last7Days)
    {}
    void set(ReportRange range) { setState(range); }
};

class ReportCustomRangeNotifier final : public Notifier<ReportDateRange> {
public:
    explicit ReportCustomRangeNotifier(ReportDateRange initial)
        : Notifier(initial)
    {}
    void set(ReportDateRange range) { setState(range); }
};

// "all", "pos" or "online".
class ReportSourceNotifier final : public Notifier<QString> {
public:
    ReportSourceNotifier()
        : Notifier(QStringLiteral("all"))
    {}
    void set(const QString &source) { setState(source); }
};

class ReportTopProductsSortNotifier final : public Notifier<QString> {
public:
    ReportTopProductsSortNotifier()
        : Notifier(QStringLiteral("revenue"))
    {}
    // An empty choice is ignored.
    void set(const QString &sort)
    {
        if (!sort.isEmpty())
            setState(sort);
    }
};

class ReportTopProductsLimitNotifier final : public Notifier<int> {
public:
    ReportTopProductsLimitNotifier()
        : Notifier(25)
    {}
    void set(int limit) { setState(limit); }
};

// Kept for the container's life; the clear-all puts the range back to 7 days.
extern const NotifierProvider<ReportRangeNotifier> reportRangeProvider;
extern const NotifierProvider<ReportCustomRangeNotifier> reportCustomRangeProvider;
extern const Provider<ReportDateRange> reportDateRangeProvider;
extern const NotifierProvider<ReportSourceNotifier> reportSourceProvider;
extern const NotifierProvider<ReportTopProductsSortNotifier> reportTopProductsSortProvider;
extern const NotifierProvider<ReportTopProductsLimitNotifier> reportTopProductsLimitProvider;

// Dropped when nothing shows them. Each waits for the end of the event loop's turn before it
// asks, so changes made together (range and dates, several choices) send one request.
extern const FutureProvider<ReportsOverview> reportsOverviewProvider;
extern const FutureProvider<SalesByDayReport> reportSalesByDayProvider;
extern const FutureProvider<SalesByHourReport> reportSalesByHourProvider;
extern const FutureProvider<SalesByPaymentReport> reportSalesByPaymentProvider;
extern const FutureProvider<SalesByDayPaymentReport> reportSalesByDayPaymentProvider;
extern const FutureProvider<SalesByStaffReport> reportSalesByStaffProvider;
extern const FutureProvider<TopProductsReport> reportTopProductsProvider;
// The finance tabs' reports: the period only (a change of source reloads them all the same).
extern const FutureProvider<TaxSummaryReport> reportTaxSummaryProvider;
extern const FutureProvider<RefundsReport> reportRefundsProvider;
extern const FutureProvider<CustomerAnalyticsReport> reportCustomerAnalyticsProvider;
extern const FutureProvider<StaffPerformanceReport> reportStaffPerformanceProvider;

// Loads every report entry again (those shown now at once, the others when next shown); the
// period, source and choices stay.
void invalidateAllReports(ProviderContainer &container);

} // namespace kelvra
