#pragma once
// The Inventory, Reconciliation and Expenses tabs' choices and entries. The stock reports follow
// their own filters only; the ledger of one variant, the reconciliation and the expenses follow
// the period too. Location, variant, category and vendor ids belong to the store and go with it;
// the report entries are dropped when nothing shows them.

#include "data/api/report_query.h"
#include "data/models/location_model.h"
#include "features/reports/state/expense_report_rows.h"
#include "features/reports/state/report_orders_list_provider.h"
#include "features/reports/state/stock_report_rows.h"

#include <QtCore/QList>

#include <optional>

namespace kelvra {

using ReportOptionalNumberChoice = ReportChoiceNotifier<std::optional<int>>;
using ReportSwitchChoice = ReportChoiceNotifier<bool>;

extern const NotifierProvider<ReportOptionalTextChoice> reportInventoryLocationProvider;
extern const NotifierProvider<ReportSwitchChoice> reportInventoryIncludeInactiveProvider;
extern const NotifierProvider<ReportNumberChoice> reportInventoryHorizonProvider;
extern const NotifierProvider<ReportOptionalNumberChoice> reportInventoryLowStockThresholdProvider;
extern const NotifierProvider<ReportNumberChoice> reportInventoryDeadStockDaysProvider;

extern const FutureProvider<InventoryValuationReport> reportInventoryValuationProvider;
extern const FutureProvider<InventoryExpiryReport> reportInventoryExpiryProvider;
extern const FutureProvider<InventoryLowStockReport> reportInventoryLowStockProvider;
extern const FutureProvider<InventoryOutOfStockReport> reportInventoryOutOfStockProvider;
extern const FutureProvider<InventoryGroupedReport> reportInventoryByCollectionProvider;
extern const FutureProvider<InventoryGroupedReport> reportInventoryByTagProvider;
extern const FutureProvider<InventoryDeadStockReport> reportInventoryDeadStockProvider;

// The ledger's variant (trimmed when stored) and optional location.
extern const NotifierProvider<ReportTextChoice> reportStockMovementsVariantProvider;
extern const NotifierProvider<ReportOptionalTextChoice> reportStockMovementsLocationProvider;
// None while no variant is set: nothing is asked then, and a new period changes nothing.
extern const FutureProvider<std::optional<StockMovementsReport>> reportStockMovementsProvider;

extern const NotifierProvider<ReportOptionalTextChoice> reportReconciliationLocationProvider;
extern const NotifierProvider<ReportOptionalTextChoice> reportReconciliationVariantProvider;
extern const FutureProvider<InventoryReconciliationReport> reportInventoryReconciliationProvider;

// "draft", "approved" or "voided"; none for any.
extern const NotifierProvider<ReportOptionalTextChoice> reportExpenseStatusProvider;
// "unpaid", "partial" or "paid"; none for any.
extern const NotifierProvider<ReportOptionalTextChoice> reportExpensePaymentStatusProvider;
extern const NotifierProvider<ReportOptionalTextChoice> reportExpenseLocationProvider;
extern const NotifierProvider<ReportOptionalTextChoice> reportExpenseCategoryProvider;
extern const NotifierProvider<ReportOptionalTextChoice> reportExpenseVendorProvider;
extern const FutureProvider<ExpensesReport> reportExpensesProvider;

// The threshold field's text as an integer (blanks around it ignored, a sign allowed); none for
// empty or other text.
std::optional<int> reportThresholdOf(const QString &typed);

// The stock sections' CSV parameters: each section's own filter, no period.
ReportQuery reportInventorySectionExportParams(ProviderContainer &container, const QString &report);

// "Load": the typed variant and location stored trimmed (a blank location is none), and the
// ledger fetched again even when neither changed.
void loadReportStockMovements(ProviderContainer &container, const QString &variant,
                              const QString &location);
// The ledger CSV: the stored variant and location (what the table shows) and the period.
ReportQuery reportStockMovementsExportParams(ProviderContainer &container);

// The reconciliation's location choice among the store's locations: one outside the list is
// dropped, so neither the drop-down nor a request holds it.
void keepReconciliationLocationAmong(ProviderContainer &container,
                                     const QList<LocationModel> &locations);

// An expenses section's CSV: the period and the tab's filters.
ReportQuery reportExpensesExportParams(ProviderContainer &container);

} // namespace kelvra
