#include "features/reports/state/reports_provider.h"

#include "data/repositories/reports_repository.h"
#include "features/reports/state/report_orders_list_provider.h"
#include "features/reports/state/report_pos_provider.h"
#include "features/reports/state/report_profit_provider.h"
#include "features/reports/state/report_sales_by_product_provider.h"
#include "features/reports/state/report_stock_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/next_turn.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QStringList reportsStoreTags()
{
    return {QString::fromLatin1(kStoreScopedTag)};
}

// A recomputed period equal to the one before (custom chosen on its untouched dates) reloads
// nothing.
ReportDateRange watchReportPeriod(Ref &ref)
{
    return ref.watchSelect(reportDateRangeProvider,
                           [](const ReportDateRange &range) { return range; });
}

QDate reportsToday(Ref &ref)
{
    return ref.read(clockProvider)->now().date();
}

// A build that a later change of the same turn replaced sends nothing.
class SupersededReportLoad : public std::runtime_error {
public:
    SupersededReportLoad()
        : std::runtime_error("superseded")
    {}
};

using ReportLoader =
    std::function<QCoro::Task<Json>(std::shared_ptr<ReportsRepository>, ReportDateRange, QString)>;

template<typename Report>
QCoro::Task<Report> loadReportAfterThisTurn(LifeToken life, ReportLoader loader,
                                            std::shared_ptr<ReportsRepository> repository,
                                            ReportDateRange range, QString source)
{
    co_await nextTurn();
    if (!life)
        throw SupersededReportLoad();
    co_return Report::fromAnswer(co_await loader(std::move(repository), range, std::move(source)));
}

// An entry of a report that follows the period and the source (whether or not it sends the
// source: a change of source reloads it too).
template<typename Report>
FutureProvider<Report> makeReportEntry(const char *name, ReportLoader loader)
{
    return FutureProvider<Report>(
        [loader](Ref &ref) {
            const ReportDateRange range = watchReportPeriod(ref);
            const QString source = ref.watch(reportSourceProvider);
            auto repository = ref.watch(reportsRepositoryProvider);
            return loadReportAfterThisTurn<Report>(ref.lifeToken(), loader, std::move(repository),
                                                   range, source);
        },
        ProviderOptions{QString::fromLatin1(name), true, reportsStoreTags()});
}

QCoro::Task<ReportsOverview>
loadOverviewAfterThisTurn(LifeToken life, std::shared_ptr<ReportsRepository> repository,
                          ReportDateRange range, QString source)
{
    co_await nextTurn();
    if (!life)
        throw SupersededReportLoad();
    co_return co_await repository->getOverview(range.from, source, range.to);
}

QCoro::Task<TopProductsReport>
loadTopProductsAfterThisTurn(LifeToken life, std::shared_ptr<ReportsRepository> repository,
                             ReportDateRange range, QString sort, int limit)
{
    co_await nextTurn();
    if (!life)
        throw SupersededReportLoad();
    co_return TopProductsReport::fromAnswer(
        co_await repository->getTopProducts(range.from, range.to, sort, limit));
}

} // namespace

QString reportRangeName(ReportRange range)
{
    switch (range) {
    case ReportRange::today:
        return u"ReportRange.today"_s;
    case ReportRange::last7Days:
        return u"ReportRange.last7Days"_s;
    case ReportRange::last30Days:
        return u"ReportRange.last30Days"_s;
    case ReportRange::custom:
        return u"ReportRange.custom"_s;
    }
    return {};
}

ReportDateRange reportRangeFor(ReportRange range, const QDate &today)
{
    switch (range) {
    case ReportRange::today:
        return {today, today};
    case ReportRange::last30Days:
        return {today.addDays(-29), today};
    case ReportRange::last7Days:
    case ReportRange::custom:
        break;
    }
    return {today.addDays(-6), today};
}

const NotifierProvider<ReportRangeNotifier>
    reportRangeProvider([](Ref &) { return std::make_shared<ReportRangeNotifier>(); },
                        ProviderOptions{u"reportRangeProvider"_s, false, reportsStoreTags()});

const NotifierProvider<ReportCustomRangeNotifier> reportCustomRangeProvider(
    [](Ref &ref) {
        return std::make_shared<ReportCustomRangeNotifier>(
            reportRangeFor(ReportRange::last7Days, reportsToday(ref)));
    },
    ProviderOptions{u"reportCustomRangeProvider"_s});

const Provider<ReportDateRange> reportDateRangeProvider(
    [](Ref &ref) {
        const ReportRange range = ref.watch(reportRangeProvider);
        if (range == ReportRange::custom)
            return ref.watch(reportCustomRangeProvider);
        return reportRangeFor(range, reportsToday(ref));
    },
    ProviderOptions{u"reportDateRangeProvider"_s});

const NotifierProvider<ReportSourceNotifier>
    reportSourceProvider([](Ref &) { return std::make_shared<ReportSourceNotifier>(); },
                         ProviderOptions{u"reportSourceProvider"_s});

const NotifierProvider<ReportTopProductsSortNotifier> reportTopProductsSortProvider(
    [](Ref &) { return std::make_shared<ReportTopProductsSortNotifier>(); },
    ProviderOptions{u"reportTopProductsSortProvider"_s});

const NotifierProvider<ReportTopProductsLimitNotifier> reportTopProductsLimitProvider(
    [](Ref &) { return std::make_shared<ReportTopProductsLimitNotifier>(); },
    ProviderOptions{u"reportTopProductsLimitProvider"_s});

const FutureProvider<ReportsOverview> reportsOverviewProvider(
    [](Ref &ref) {
        const ReportDateRange range = watchReportPeriod(ref);
        const QString source = ref.watch(reportSourceProvider);
        auto repository = ref.watch(reportsRepositoryProvider);
        return loadOverviewAfterThisTurn(ref.lifeToken(), std::move(repository), range, source);
    },
    ProviderOptions{u"reportsOverviewProvider"_s, true, reportsStoreTags()});

const FutureProvider<SalesByDayReport> reportSalesByDayProvider = makeReportEntry<SalesByDayReport>(
    "reportSalesByDayProvider",
    [](std::shared_ptr<ReportsRepository> repository, ReportDateRange range, QString source) {
        return repository->getSalesByDay(range.from, range.to, source);
    });

const FutureProvider<SalesByHourReport> reportSalesByHourProvider =
    makeReportEntry<SalesByHourReport>(
        "reportSalesByHourProvider",
        [](std::shared_ptr<ReportsRepository> repository, ReportDateRange range, QString source) {
            return repository->getSalesByHour(range.from, range.to, source);
        });

const FutureProvider<SalesByPaymentReport> reportSalesByPaymentProvider =
    makeReportEntry<SalesByPaymentReport>(
        "reportSalesByPaymentProvider",
        [](std::shared_ptr<ReportsRepository> repository, ReportDateRange range, QString source) {
            return repository->getSalesByPayment(range.from, range.to, source);
        });

const FutureProvider<SalesByDayPaymentReport> reportSalesByDayPaymentProvider =
    makeReportEntry<SalesByDayPaymentReport>(
        "reportSalesByDayPaymentProvider",
        [](std::shared_ptr<ReportsRepository> repository, ReportDateRange range, QString) {
            return repository->getSalesByDayPayment(range.from, range.to);
        });

const FutureProvider<SalesByStaffReport> reportSalesByStaffProvider =
    makeReportEntry<SalesByStaffReport>(
        "reportSalesByStaffProvider",
        [](std::shared_ptr<ReportsRepository> repository, ReportDateRange range, QString source) {
            return repository->getSalesByStaff(range.from, range.to, source);
        });

const FutureProvider<TopProductsReport> reportTopProductsProvider(
    [](Ref &ref) {
        const ReportDateRange range = watchReportPeriod(ref);
        const QString sort = ref.watch(reportTopProductsSortProvider);
        const int limit = ref.watch(reportTopProductsLimitProvider);
        auto repository = ref.watch(reportsRepositoryProvider);
        return loadTopProductsAfterThisTurn(ref.lifeToken(), std::move(repository), range, sort,
                                            limit);
    },
    ProviderOptions{u"reportTopProductsProvider"_s, true, reportsStoreTags()});

const FutureProvider<TaxSummaryReport> reportTaxSummaryProvider = makeReportEntry<TaxSummaryReport>(
    "reportTaxSummaryProvider",
    [](std::shared_ptr<ReportsRepository> repository, ReportDateRange range, QString) {
        return repository->getTaxSummary(range.from, range.to);
    });

const FutureProvider<RefundsReport> reportRefundsProvider = makeReportEntry<RefundsReport>(
    "reportRefundsProvider",
    [](std::shared_ptr<ReportsRepository> repository, ReportDateRange range, QString) {
        return repository->getRefunds(range.from, range.to);
    });

const FutureProvider<CustomerAnalyticsReport> reportCustomerAnalyticsProvider =
    makeReportEntry<CustomerAnalyticsReport>(
        "reportCustomerAnalyticsProvider",
        [](std::shared_ptr<ReportsRepository> repository, ReportDateRange range, QString) {
            return repository->getCustomerAnalytics(range.from, range.to);
        });

const FutureProvider<StaffPerformanceReport> reportStaffPerformanceProvider =
    makeReportEntry<StaffPerformanceReport>(
        "reportStaffPerformanceProvider",
        [](std::shared_ptr<ReportsRepository> repository, ReportDateRange range, QString) {
            return repository->getStaffPerformance(range.from, range.to);
        });

void invalidateAllReports(ProviderContainer &container)
{
    // In the order the tabs list them.
    container.invalidate(reportsOverviewProvider);
    container.invalidate(reportSalesByDayProvider);
    container.invalidate(reportSalesByHourProvider);
    container.invalidate(reportSalesByPaymentProvider);
    container.invalidate(reportSalesByDayPaymentProvider);
    container.invalidate(reportSalesByStaffProvider);
    container.invalidate(reportTopProductsProvider);
    container.invalidate(reportOrdersListProvider);
    container.invalidate(reportSalesByProductProvider);
    container.invalidate(reportTaxSummaryProvider);
    container.invalidate(reportRefundsProvider);
    container.invalidate(reportCustomerAnalyticsProvider);
    container.invalidate(reportStaffPerformanceProvider);
    container.invalidate(reportPosSummaryProvider);
    container.invalidate(reportCashMovementsProvider);
    container.invalidate(reportInventoryValuationProvider);
    container.invalidate(reportInventoryExpiryProvider);
    container.invalidate(reportInventoryLowStockProvider);
    container.invalidate(reportInventoryOutOfStockProvider);
    container.invalidate(reportInventoryByCollectionProvider);
    container.invalidate(reportInventoryByTagProvider);
    container.invalidate(reportInventoryDeadStockProvider);
    container.invalidate(reportStockMovementsProvider);
    container.invalidate(reportProfitMarginProvider);
    container.invalidate(reportBatchProfitabilityProvider);
    container.invalidate(reportSaleProfitabilityProvider);
    container.invalidate(reportSaleProfitabilityForProvider);
    container.invalidate(reportInventoryReconciliationProvider);
    container.invalidate(reportExpensesProvider);
}

} // namespace kelvra
