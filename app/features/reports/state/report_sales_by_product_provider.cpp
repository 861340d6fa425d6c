#include "features/reports/state/report_sales_by_product_provider.h"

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

ProviderOptions reportSalesByProductChoice(const char *name, bool storeScoped = false)
{
    ProviderOptions options{QString::fromLatin1(name)};
    if (storeScoped)
        options.tags = QStringList{QString::fromLatin1(kStoreScopedTag)};
    return options;
}

std::optional<QString> reportProductTrimmedOrNone(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

class SupersededSalesByProductLoad : public std::runtime_error {
public:
    SupersededSalesByProductLoad()
        : std::runtime_error("superseded")
    {}
};

QCoro::Task<ReportSalesByProductAnswer>
loadSalesByProductAfterThisTurn(LifeToken life, std::shared_ptr<ReportsRepository> repository,
                                ReportDateRange range, SalesByProductFilter filter)
{
    co_await nextTurn();
    if (!life)
        throw SupersededSalesByProductLoad();
    co_return ReportSalesByProductAnswer::fromAnswer(
        co_await repository->getSalesByProduct(range.from, range.to, std::move(filter)));
}

} // namespace

const NotifierProvider<ReportTextChoice> reportSalesByProductSearchProvider(
    [](Ref &) { return std::make_shared<ReportTextChoice>(QString()); },
    reportSalesByProductChoice("reportSalesByProductSearchProvider"));
const NotifierProvider<ReportOptionalTextChoice> reportSalesByProductProductTypeProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    reportSalesByProductChoice("reportSalesByProductProductTypeProvider"));
const NotifierProvider<ReportOptionalTextChoice> reportSalesByProductVendorProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    reportSalesByProductChoice("reportSalesByProductVendorProvider"));
const NotifierProvider<ReportOptionalTextChoice> reportSalesByProductTagProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    reportSalesByProductChoice("reportSalesByProductTagProvider"));
const NotifierProvider<ReportOptionalTextChoice> reportSalesByProductStatusProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    reportSalesByProductChoice("reportSalesByProductStatusProvider"));
const NotifierProvider<ReportFlagChoice> reportSalesByProductIncludeZeroProvider(
    [](Ref &) { return std::make_shared<ReportFlagChoice>(false); },
    reportSalesByProductChoice("reportSalesByProductIncludeZeroProvider"));
const NotifierProvider<ReportTextChoice> reportSalesByProductGroupProvider(
    [](Ref &) { return std::make_shared<ReportTextChoice>(u"product"_s); },
    reportSalesByProductChoice("reportSalesByProductGroupProvider"));
const NotifierProvider<ReportTextChoice> reportSalesByProductSortProvider(
    [](Ref &) { return std::make_shared<ReportTextChoice>(u"revenue"_s); },
    reportSalesByProductChoice("reportSalesByProductSortProvider"));
const NotifierProvider<ReportTextChoice> reportSalesByProductDirectionProvider(
    [](Ref &) { return std::make_shared<ReportTextChoice>(u"desc"_s); },
    reportSalesByProductChoice("reportSalesByProductDirectionProvider"));
const NotifierProvider<ReportNumberChoice> reportSalesByProductPageProvider(
    [](Ref &) { return std::make_shared<ReportNumberChoice>(1); },
    reportSalesByProductChoice("reportSalesByProductPageProvider", true));
const NotifierProvider<ReportNumberChoice> reportSalesByProductPerPageProvider(
    [](Ref &) { return std::make_shared<ReportNumberChoice>(50); },
    reportSalesByProductChoice("reportSalesByProductPerPageProvider"));

const FutureProvider<ReportSalesByProductAnswer> reportSalesByProductProvider(
    [](Ref &ref) {
        const ReportDateRange range = ref.watchSelect(
            reportDateRangeProvider, [](const ReportDateRange &period) { return period; });
        SalesByProductFilter filter;
        filter.groupBy = ref.watch(reportSalesByProductGroupProvider);
        filter.sort = ref.watch(reportSalesByProductSortProvider);
        filter.direction = ref.watch(reportSalesByProductDirectionProvider);
        filter.page = ref.watch(reportSalesByProductPageProvider);
        filter.perPage = ref.watch(reportSalesByProductPerPageProvider);
        filter.search = reportProductTrimmedOrNone(ref.watch(reportSalesByProductSearchProvider));
        filter.productType = ref.watch(reportSalesByProductProductTypeProvider);
        filter.vendor = ref.watch(reportSalesByProductVendorProvider);
        filter.tag = ref.watch(reportSalesByProductTagProvider);
        filter.productStatus = ref.watch(reportSalesByProductStatusProvider);
        filter.includeZero = ref.watch(reportSalesByProductIncludeZeroProvider);
        auto repository = ref.watch(reportsRepositoryProvider);
        return loadSalesByProductAfterThisTurn(ref.lifeToken(), std::move(repository), range,
                                               std::move(filter));
    },
    ProviderOptions{u"reportSalesByProductProvider"_s, true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

void resetReportSalesByProductPage(ProviderContainer &container)
{
    container.notifier(reportSalesByProductPageProvider)->set(1);
}

void applyReportSalesByProductFilters(ProviderContainer &container, const QString &search,
                                      const QString &productType, const QString &vendor,
                                      const QString &tag)
{
    container.notifier(reportSalesByProductSearchProvider)->set(search.trimmed());
    container.notifier(reportSalesByProductProductTypeProvider)
        ->set(reportProductTrimmedOrNone(productType));
    container.notifier(reportSalesByProductVendorProvider)->set(reportProductTrimmedOrNone(vendor));
    container.notifier(reportSalesByProductTagProvider)->set(reportProductTrimmedOrNone(tag));
    resetReportSalesByProductPage(container);
}

void clearReportSalesByProductFilters(ProviderContainer &container)
{
    container.notifier(reportSalesByProductSearchProvider)->set(QString());
    container.notifier(reportSalesByProductProductTypeProvider)->set(std::nullopt);
    container.notifier(reportSalesByProductVendorProvider)->set(std::nullopt);
    container.notifier(reportSalesByProductTagProvider)->set(std::nullopt);
    container.notifier(reportSalesByProductStatusProvider)->set(std::nullopt);
    container.notifier(reportSalesByProductIncludeZeroProvider)->set(false);
    resetReportSalesByProductPage(container);
}

ReportQuery reportSalesByProductExportParams(ProviderContainer &container)
{
    const ReportDateRange range = container.read(reportDateRangeProvider);
    ReportQuery params;
    params.add(u"from"_s, reports::dateOnly(range.from))
        .add(u"to"_s, reports::dateOnly(range.to))
        .add(u"group_by"_s, container.read(reportSalesByProductGroupProvider))
        .add(u"sort"_s, container.read(reportSalesByProductSortProvider))
        .add(u"direction"_s, container.read(reportSalesByProductDirectionProvider))
        .flag(u"include_zero"_s, container.read(reportSalesByProductIncludeZeroProvider))
        .whenGiven(u"search"_s,
                   reportProductTrimmedOrNone(container.read(reportSalesByProductSearchProvider)))
        .whenGiven(u"product_type"_s, container.read(reportSalesByProductProductTypeProvider))
        .whenGiven(u"vendor"_s, container.read(reportSalesByProductVendorProvider))
        .whenGiven(u"tag"_s, container.read(reportSalesByProductTagProvider))
        .whenGiven(u"product_status"_s, container.read(reportSalesByProductStatusProvider));
    return params;
}

} // namespace kelvra
