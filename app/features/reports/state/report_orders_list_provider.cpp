#include "features/reports/state/report_orders_list_provider.h"

#include "data/models/reports/report_values.h"
#include "data/repositories/reports_repository.h"
#include "features/reports/state/reports_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/next_turn.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Kept for the container's life.
ProviderOptions reportOrdersListChoice(const char *name)
{
    return ProviderOptions{QString::fromLatin1(name)};
}

// Kept until the store changes: the clear-all puts it back.
ProviderOptions reportOrdersListStoreChoice(const char *name)
{
    return ProviderOptions{QString::fromLatin1(name), false,
                           QStringList{QString::fromLatin1(kStoreScopedTag)}};
}

std::optional<QString> reportTrimmedOrNone(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

class SupersededOrdersListLoad : public std::runtime_error {
public:
    SupersededOrdersListLoad()
        : std::runtime_error("superseded")
    {}
};

QCoro::Task<ReportOrdersListAnswer>
loadOrdersListAfterThisTurn(LifeToken life, std::shared_ptr<ReportsRepository> repository,
                            ReportDateRange range, OrdersListFilter filter)
{
    co_await nextTurn();
    if (!life)
        throw SupersededOrdersListLoad();
    co_return ReportOrdersListAnswer::fromAnswer(
        co_await repository->getOrdersList(range.from, range.to, std::move(filter)));
}

} // namespace

const NotifierProvider<ReportTextChoice> reportOrdersListSearchProvider(
    [](Ref &) { return std::make_shared<ReportTextChoice>(QString()); },
    reportOrdersListChoice("reportOrdersListSearchProvider"));
const NotifierProvider<ReportOptionalTextChoice> reportOrdersListGatewayProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    reportOrdersListChoice("reportOrdersListGatewayProvider"));
const NotifierProvider<ReportOptionalTextChoice> reportOrdersListStaffProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    reportOrdersListStoreChoice("reportOrdersListStaffProvider"));
const NotifierProvider<ReportOptionalTextChoice> reportOrdersListCustomerProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    reportOrdersListStoreChoice("reportOrdersListCustomerProvider"));
const NotifierProvider<ReportStatusesChoice> reportOrdersListFinancialStatusProvider(
    [](Ref &) { return std::make_shared<ReportStatusesChoice>(QSet<QString>()); },
    reportOrdersListChoice("reportOrdersListFinancialStatusProvider"));
const NotifierProvider<ReportStatusesChoice> reportOrdersListFulfillmentStatusProvider(
    [](Ref &) { return std::make_shared<ReportStatusesChoice>(QSet<QString>()); },
    reportOrdersListChoice("reportOrdersListFulfillmentStatusProvider"));
const NotifierProvider<ReportTextChoice> reportOrdersListGroupProvider(
    [](Ref &) { return std::make_shared<ReportTextChoice>(u"order"_s); },
    reportOrdersListChoice("reportOrdersListGroupProvider"));
const NotifierProvider<ReportTextChoice> reportOrdersListSortProvider(
    [](Ref &) { return std::make_shared<ReportTextChoice>(u"created_at"_s); },
    reportOrdersListChoice("reportOrdersListSortProvider"));
const NotifierProvider<ReportTextChoice> reportOrdersListDirectionProvider(
    [](Ref &) { return std::make_shared<ReportTextChoice>(u"desc"_s); },
    reportOrdersListChoice("reportOrdersListDirectionProvider"));
const NotifierProvider<ReportNumberChoice>
    reportOrdersListPageProvider([](Ref &) { return std::make_shared<ReportNumberChoice>(1); },
                                 reportOrdersListStoreChoice("reportOrdersListPageProvider"));
const NotifierProvider<ReportNumberChoice>
    reportOrdersListPerPageProvider([](Ref &) { return std::make_shared<ReportNumberChoice>(50); },
                                    reportOrdersListChoice("reportOrdersListPerPageProvider"));

const FutureProvider<ReportOrdersListAnswer> reportOrdersListProvider(
    [](Ref &ref) {
        const ReportDateRange range = ref.watchSelect(
            reportDateRangeProvider, [](const ReportDateRange &period) { return period; });
        OrdersListFilter filter;
        filter.source = ref.watch(reportSourceProvider);
        filter.groupBy = ref.watch(reportOrdersListGroupProvider);
        filter.sort = ref.watch(reportOrdersListSortProvider);
        filter.direction = ref.watch(reportOrdersListDirectionProvider);
        filter.page = ref.watch(reportOrdersListPageProvider);
        filter.perPage = ref.watch(reportOrdersListPerPageProvider);
        filter.search = reportTrimmedOrNone(ref.watch(reportOrdersListSearchProvider));
        filter.financialStatus =
            reportStatusesText(ref.watch(reportOrdersListFinancialStatusProvider));
        filter.fulfillmentStatus =
            reportStatusesText(ref.watch(reportOrdersListFulfillmentStatusProvider));
        filter.gateway = ref.watch(reportOrdersListGatewayProvider);
        filter.staffId = ref.watch(reportOrdersListStaffProvider);
        filter.customerId = ref.watch(reportOrdersListCustomerProvider);
        auto repository = ref.watch(reportsRepositoryProvider);
        return loadOrdersListAfterThisTurn(ref.lifeToken(), std::move(repository), range,
                                           std::move(filter));
    },
    ProviderOptions{u"reportOrdersListProvider"_s, true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

QStringList reportOrdersListFinancialStatuses()
{
    return {u"paid"_s,  u"pending"_s, u"partially_paid"_s, u"refunded"_s, u"partially_refunded"_s,
            u"voided"_s};
}

QStringList reportOrdersListFulfillmentStatuses()
{
    return {u"unfulfilled"_s, u"partial"_s,   u"fulfilled"_s,
            u"shipped"_s,     u"delivered"_s, u"cancelled"_s};
}

std::optional<QString> reportStatusesText(const QSet<QString> &statuses)
{
    if (statuses.isEmpty())
        return std::nullopt;
    QStringList sorted(statuses.begin(), statuses.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted.join(u',');
}

void resetReportOrdersListPage(ProviderContainer &container)
{
    container.notifier(reportOrdersListPageProvider)->set(1);
}

void applyReportOrdersListFilters(ProviderContainer &container, const QString &search,
                                  const QString &gateway, const QString &staffId,
                                  const QString &customerId)
{
    container.notifier(reportOrdersListSearchProvider)->set(search.trimmed());
    container.notifier(reportOrdersListGatewayProvider)->set(reportTrimmedOrNone(gateway));
    container.notifier(reportOrdersListStaffProvider)->set(reportTrimmedOrNone(staffId));
    container.notifier(reportOrdersListCustomerProvider)->set(reportTrimmedOrNone(customerId));
    resetReportOrdersListPage(container);
}

void clearReportOrdersListFilters(ProviderContainer &container)
{
    container.notifier(reportOrdersListSearchProvider)->set(QString());
    container.notifier(reportOrdersListGatewayProvider)->set(std::nullopt);
    container.notifier(reportOrdersListStaffProvider)->set(std::nullopt);
    container.notifier(reportOrdersListCustomerProvider)->set(std::nullopt);
    container.notifier(reportOrdersListFinancialStatusProvider)->set({});
    container.notifier(reportOrdersListFulfillmentStatusProvider)->set({});
    resetReportOrdersListPage(container);
}

ReportQuery reportOrdersListExportParams(ProviderContainer &container)
{
    const ReportDateRange range = container.read(reportDateRangeProvider);
    ReportQuery params;
    params.add(u"from"_s, reports::dateOnly(range.from))
        .add(u"to"_s, reports::dateOnly(range.to))
        .add(u"group_by"_s, container.read(reportOrdersListGroupProvider))
        .add(u"source"_s, container.read(reportSourceProvider))
        .add(u"sort"_s, container.read(reportOrdersListSortProvider))
        .add(u"direction"_s, container.read(reportOrdersListDirectionProvider))
        .whenGiven(u"financial_status"_s,
                   reportStatusesText(container.read(reportOrdersListFinancialStatusProvider)))
        .whenGiven(u"fulfillment_status"_s,
                   reportStatusesText(container.read(reportOrdersListFulfillmentStatusProvider)))
        .whenGiven(u"gateway"_s, container.read(reportOrdersListGatewayProvider))
        .whenGiven(u"staff_id"_s, container.read(reportOrdersListStaffProvider))
        .whenGiven(u"customer_id"_s, container.read(reportOrdersListCustomerProvider))
        .whenGiven(u"search"_s,
                   reportTrimmedOrNone(container.read(reportOrdersListSearchProvider)));
    return params;
}

} // namespace kelvra
