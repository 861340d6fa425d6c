#pragma once
// The orders list report's choices and its entry: the applied search and filters, the status
// chips, the grouping (per order or per line), the sort, the page and its size. The choices
// outlive the tab; the staff and customer filters and the page belong to the store and go with
// it. The entry follows the shared period and source as well, and is dropped when nothing
// shows it.

#include "data/api/report_query.h"
#include "features/reports/state/report_list_rows.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

class ProviderContainer;

// One plain value the tab chooses; setting the value it holds tells nobody.
template<typename T> class ReportChoiceNotifier final : public Notifier<T> {
public:
    explicit ReportChoiceNotifier(T initial)
        : Notifier<T>(std::move(initial))
    {}
    void set(T value) { this->setState(std::move(value)); }
};

using ReportTextChoice = ReportChoiceNotifier<QString>;
using ReportOptionalTextChoice = ReportChoiceNotifier<std::optional<QString>>;
using ReportStatusesChoice = ReportChoiceNotifier<QSet<QString>>;
using ReportNumberChoice = ReportChoiceNotifier<int>;

extern const NotifierProvider<ReportTextChoice> reportOrdersListSearchProvider;
extern const NotifierProvider<ReportOptionalTextChoice> reportOrdersListGatewayProvider;
extern const NotifierProvider<ReportOptionalTextChoice> reportOrdersListStaffProvider;
extern const NotifierProvider<ReportOptionalTextChoice> reportOrdersListCustomerProvider;
extern const NotifierProvider<ReportStatusesChoice> reportOrdersListFinancialStatusProvider;
extern const NotifierProvider<ReportStatusesChoice> reportOrdersListFulfillmentStatusProvider;
// "order" or "line".
extern const NotifierProvider<ReportTextChoice> reportOrdersListGroupProvider;
// "created_at", "order_number", "total", "subtotal" or "tax".
extern const NotifierProvider<ReportTextChoice> reportOrdersListSortProvider;
// "desc" or "asc".
extern const NotifierProvider<ReportTextChoice> reportOrdersListDirectionProvider;
extern const NotifierProvider<ReportNumberChoice> reportOrdersListPageProvider;
// 25, 50, 100 or 200.
extern const NotifierProvider<ReportNumberChoice> reportOrdersListPerPageProvider;

// The answer for the period, source and choices, read into its rows. Waits for the end of the event
// loop's turn, so choices made together send one request.
extern const FutureProvider<ReportOrdersListAnswer> reportOrdersListProvider;

// The chips' values in display order.
QStringList reportOrdersListFinancialStatuses();
QStringList reportOrdersListFulfillmentStatuses();
// A set of statuses as sent: sorted and joined with ","; none when empty.
std::optional<QString> reportStatusesText(const QSet<QString> &statuses);

// The tab's actions. Each filter change goes back to page 1.
// The typed texts trimmed; a blank gateway, staff or customer id is none.
void applyReportOrdersListFilters(ProviderContainer &container, const QString &search,
                                  const QString &gateway, const QString &staffId,
                                  const QString &customerId);
// The texts and both status sets emptied; grouping, sort, direction and page size kept.
void clearReportOrdersListFilters(ProviderContainer &container);
void resetReportOrdersListPage(ProviderContainer &container);

// The export's parameters: the period's days, the grouping, source, sort and direction, and the
// applied filters (not what is typed and not applied yet). No page.
ReportQuery reportOrdersListExportParams(ProviderContainer &container);

} // namespace kelvra
