#include "features/reports/state/report_stock_provider.h"

#include "data/models/reports/report_values.h"
#include "data/repositories/reports_repository.h"
#include "features/reports/state/reports_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/next_turn.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QStringList stockReportTags()
{
    return {QString::fromLatin1(kStoreScopedTag)};
}

ProviderOptions stockChoice(const char *name, bool storeScoped)
{
    ProviderOptions options{QString::fromLatin1(name)};
    if (storeScoped)
        options.tags = stockReportTags();
    return options;
}

ProviderOptions stockReport(const char *name)
{
    return ProviderOptions{QString::fromLatin1(name), true, stockReportTags()};
}

std::optional<QString> stockTrimmedOrNone(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

std::optional<QString> stockTrimmedOrNone(const std::optional<QString> &text)
{
    return text ? stockTrimmedOrNone(*text) : std::nullopt;
}

class SupersededStockLoad : public std::runtime_error {
public:
    SupersededStockLoad()
        : std::runtime_error("superseded")
    {}
};

ReportDateRange watchStockPeriod(Ref &ref)
{
    return ref.watchSelect(reportDateRangeProvider,
                           [](const ReportDateRange &range) { return range; });
}

// Waits for the end of the turn, so choices made together send one request.
template<typename Report>
QCoro::Task<Report> loadStockReport(LifeToken life, std::function<QCoro::Task<Json>()> ask)
{
    co_await nextTurn();
    if (!life)
        throw SupersededStockLoad();
    co_return Report::fromAnswer(co_await ask());
}

template<typename Report, typename Ask> FutureProvider<Report> stockEntry(const char *name, Ask ask)
{
    return FutureProvider<Report>(
        [ask](Ref &ref) {
            std::function<QCoro::Task<Json>()> request = ask(ref);
            return loadStockReport<Report>(ref.lifeToken(), std::move(request));
        },
        stockReport(name));
}

QCoro::Task<std::optional<StockMovementsReport>>
loadStockMovements(LifeToken life, std::shared_ptr<ReportsRepository> repository,
                   ReportDateRange range, std::optional<QString> location, QString variant)
{
    co_await nextTurn();
    if (!life)
        throw SupersededStockLoad();
    co_return StockMovementsReport::fromAnswer(co_await repository->getInventoryStockMovements(
        range.from, range.to, std::move(location), std::move(variant)));
}

QCoro::Task<std::optional<StockMovementsReport>> noStockMovements()
{
    co_return std::nullopt;
}

void addStockPeriod(ReportQuery &params, ProviderContainer &container)
{
    const ReportDateRange range = container.read(reportDateRangeProvider);
    params.add(u"from"_s, reports::dateOnly(range.from)).add(u"to"_s, reports::dateOnly(range.to));
}

} // namespace

const NotifierProvider<ReportOptionalTextChoice> reportInventoryLocationProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    stockChoice("reportInventoryLocationProvider", true));
const NotifierProvider<ReportSwitchChoice> reportInventoryIncludeInactiveProvider(
    [](Ref &) { return std::make_shared<ReportSwitchChoice>(false); },
    stockChoice("reportInventoryIncludeInactiveProvider", false));
const NotifierProvider<ReportNumberChoice>
    reportInventoryHorizonProvider([](Ref &) { return std::make_shared<ReportNumberChoice>(90); },
                                   stockChoice("reportInventoryHorizonProvider", false));
const NotifierProvider<ReportOptionalNumberChoice> reportInventoryLowStockThresholdProvider(
    [](Ref &) { return std::make_shared<ReportOptionalNumberChoice>(std::nullopt); },
    stockChoice("reportInventoryLowStockThresholdProvider", false));
const NotifierProvider<ReportNumberChoice> reportInventoryDeadStockDaysProvider(
    [](Ref &) { return std::make_shared<ReportNumberChoice>(90); },
    stockChoice("reportInventoryDeadStockDaysProvider", false));

const FutureProvider<InventoryValuationReport> reportInventoryValuationProvider =
    stockEntry<InventoryValuationReport>("reportInventoryValuationProvider", [](Ref &ref) {
        auto repository = ref.watch(reportsRepositoryProvider);
        auto location = ref.watch(reportInventoryLocationProvider);
        return [repository, location] { return repository->getInventoryValuation(location); };
    });

const FutureProvider<InventoryExpiryReport> reportInventoryExpiryProvider =
    stockEntry<InventoryExpiryReport>("reportInventoryExpiryProvider", [](Ref &ref) {
        auto repository = ref.watch(reportsRepositoryProvider);
        const int horizon = ref.watch(reportInventoryHorizonProvider);
        return [repository, horizon] { return repository->getInventoryExpiry(horizon); };
    });

const FutureProvider<InventoryLowStockReport> reportInventoryLowStockProvider =
    stockEntry<InventoryLowStockReport>("reportInventoryLowStockProvider", [](Ref &ref) {
        auto repository = ref.watch(reportsRepositoryProvider);
        const std::optional<int> threshold = ref.watch(reportInventoryLowStockThresholdProvider);
        return [repository, threshold] { return repository->getInventoryLowStock(threshold); };
    });

const FutureProvider<InventoryOutOfStockReport> reportInventoryOutOfStockProvider =
    stockEntry<InventoryOutOfStockReport>("reportInventoryOutOfStockProvider", [](Ref &ref) {
        auto repository = ref.watch(reportsRepositoryProvider);
        const bool inactive = ref.watch(reportInventoryIncludeInactiveProvider);
        return [repository, inactive] { return repository->getInventoryOutOfStock(inactive); };
    });

const FutureProvider<InventoryGroupedReport> reportInventoryByCollectionProvider =
    stockEntry<InventoryGroupedReport>("reportInventoryByCollectionProvider", [](Ref &ref) {
        auto repository = ref.watch(reportsRepositoryProvider);
        const bool inactive = ref.watch(reportInventoryIncludeInactiveProvider);
        return [repository, inactive] { return repository->getInventoryByCollection(inactive); };
    });

const FutureProvider<InventoryGroupedReport> reportInventoryByTagProvider =
    stockEntry<InventoryGroupedReport>("reportInventoryByTagProvider", [](Ref &ref) {
        auto repository = ref.watch(reportsRepositoryProvider);
        const bool inactive = ref.watch(reportInventoryIncludeInactiveProvider);
        return [repository, inactive] { return repository->getInventoryByTag(inactive); };
    });

const FutureProvider<InventoryDeadStockReport> reportInventoryDeadStockProvider =
    stockEntry<InventoryDeadStockReport>("reportInventoryDeadStockProvider", [](Ref &ref) {
        auto repository = ref.watch(reportsRepositoryProvider);
        const int days = ref.watch(reportInventoryDeadStockDaysProvider);
        return [repository, days] { return repository->getInventoryDeadStock(days); };
    });

const NotifierProvider<ReportTextChoice> reportStockMovementsVariantProvider(
    [](Ref &) { return std::make_shared<ReportTextChoice>(QString()); },
    stockChoice("reportStockMovementsVariantProvider", true));
const NotifierProvider<ReportOptionalTextChoice> reportStockMovementsLocationProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    stockChoice("reportStockMovementsLocationProvider", true));

const FutureProvider<std::optional<StockMovementsReport>> reportStockMovementsProvider(
    [](Ref &ref) -> QCoro::Task<std::optional<StockMovementsReport>> {
        const QString variant = ref.watch(reportStockMovementsVariantProvider).trimmed();
        if (variant.isEmpty())
            return noStockMovements();
        const ReportDateRange range = watchStockPeriod(ref);
        auto location = ref.watch(reportStockMovementsLocationProvider);
        auto repository = ref.watch(reportsRepositoryProvider);
        return loadStockMovements(ref.lifeToken(), std::move(repository), range,
                                  std::move(location), variant);
    },
    stockReport("reportStockMovementsProvider"));

const NotifierProvider<ReportOptionalTextChoice> reportReconciliationLocationProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    stockChoice("reportReconciliationLocationProvider", true));
const NotifierProvider<ReportOptionalTextChoice> reportReconciliationVariantProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    stockChoice("reportReconciliationVariantProvider", true));

const FutureProvider<InventoryReconciliationReport> reportInventoryReconciliationProvider =
    stockEntry<InventoryReconciliationReport>(
        "reportInventoryReconciliationProvider", [](Ref &ref) {
            const ReportDateRange range = watchStockPeriod(ref);
            auto location = ref.watch(reportReconciliationLocationProvider);
            auto variant = ref.watch(reportReconciliationVariantProvider);
            auto repository = ref.watch(reportsRepositoryProvider);
            return [repository, range, location, variant] {
                return repository->getInventoryReconciliation(range.from, range.to, location,
                                                              variant);
            };
        });

const NotifierProvider<ReportOptionalTextChoice> reportExpenseStatusProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    stockChoice("reportExpenseStatusProvider", false));
const NotifierProvider<ReportOptionalTextChoice> reportExpensePaymentStatusProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    stockChoice("reportExpensePaymentStatusProvider", false));
const NotifierProvider<ReportOptionalTextChoice> reportExpenseLocationProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    stockChoice("reportExpenseLocationProvider", true));
const NotifierProvider<ReportOptionalTextChoice> reportExpenseCategoryProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    stockChoice("reportExpenseCategoryProvider", true));
const NotifierProvider<ReportOptionalTextChoice> reportExpenseVendorProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    stockChoice("reportExpenseVendorProvider", true));

const FutureProvider<ExpensesReport> reportExpensesProvider =
    stockEntry<ExpensesReport>("reportExpensesProvider", [](Ref &ref) {
        const ReportDateRange range = watchStockPeriod(ref);
        ExpenseReportFilter filter;
        filter.status = ref.watch(reportExpenseStatusProvider);
        filter.paymentStatus = ref.watch(reportExpensePaymentStatusProvider);
        filter.vendorId = ref.watch(reportExpenseVendorProvider);
        filter.categoryId = ref.watch(reportExpenseCategoryProvider);
        filter.locationId = ref.watch(reportExpenseLocationProvider);
        auto repository = ref.watch(reportsRepositoryProvider);
        return [repository, range, filter] {
            return repository->getExpenses(range.from, range.to, filter);
        };
    });

std::optional<int> reportThresholdOf(const QString &typed)
{
    bool ok = false;
    const int value = typed.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

ReportQuery reportInventorySectionExportParams(ProviderContainer &container, const QString &report)
{
    ReportQuery params;
    if (report == u"inventory/expiry"_s) {
        params.add(u"horizon_days"_s, container.read(reportInventoryHorizonProvider));
    } else if (report == u"inventory/low-stock"_s) {
        if (const std::optional<int> threshold =
                container.read(reportInventoryLowStockThresholdProvider))
            params.add(u"threshold"_s, *threshold);
    } else if (report == u"inventory/dead-stock"_s) {
        params.add(u"days"_s, container.read(reportInventoryDeadStockDaysProvider));
    } else if (report == u"inventory/out-of-stock"_s || report == u"inventory/by-collection"_s ||
               report == u"inventory/by-tag"_s) {
        params.flag(u"include_inactive"_s, container.read(reportInventoryIncludeInactiveProvider));
    }
    return params;
}

void loadReportStockMovements(ProviderContainer &container, const QString &variant,
                              const QString &location)
{
    container.notifier(reportStockMovementsVariantProvider)->set(variant.trimmed());
    container.notifier(reportStockMovementsLocationProvider)->set(stockTrimmedOrNone(location));
    container.invalidate(reportStockMovementsProvider);
}

ReportQuery reportStockMovementsExportParams(ProviderContainer &container)
{
    ReportQuery params;
    params.add(u"variant_id"_s, container.read(reportStockMovementsVariantProvider).trimmed())
        .whenGiven(u"location_id"_s,
                   stockTrimmedOrNone(container.read(reportStockMovementsLocationProvider)));
    addStockPeriod(params, container);
    return params;
}

void keepReconciliationLocationAmong(ProviderContainer &container,
                                     const QList<LocationModel> &locations)
{
    const std::optional<QString> chosen = container.read(reportReconciliationLocationProvider);
    if (!chosen)
        return;
    for (const LocationModel &location : locations) {
        if (location.id() == *chosen)
            return;
    }
    container.notifier(reportReconciliationLocationProvider)->set(std::nullopt);
}

ReportQuery reportExpensesExportParams(ProviderContainer &container)
{
    ReportQuery params;
    addStockPeriod(params, container);
    params.whenGiven(u"vendor_id"_s, container.read(reportExpenseVendorProvider))
        .whenGiven(u"category_id"_s, container.read(reportExpenseCategoryProvider))
        .whenGiven(u"location_id"_s, container.read(reportExpenseLocationProvider))
        .whenGiven(u"status"_s, container.read(reportExpenseStatusProvider))
        .whenGiven(u"payment_status"_s, container.read(reportExpensePaymentStatusProvider));
    return params;
}

} // namespace kelvra
