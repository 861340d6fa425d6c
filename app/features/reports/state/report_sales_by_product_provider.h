#pragma once
// The sales by product report's choices and its entry: the applied search, product type,
// vendor and tag, the status, the zero-sale products, the grouping (per product or per
// variant), the sort, the page and its size. The choices outlive the tab; the page belongs to
// the store and goes with it. The entry follows the shared period (not the source) and is
// dropped when nothing shows it.

#include "data/api/report_query.h"
#include "features/reports/state/report_orders_list_provider.h"

namespace kelvra {

using ReportFlagChoice = ReportChoiceNotifier<bool>;

extern const NotifierProvider<ReportTextChoice> reportSalesByProductSearchProvider;
extern const NotifierProvider<ReportOptionalTextChoice> reportSalesByProductProductTypeProvider;
extern const NotifierProvider<ReportOptionalTextChoice> reportSalesByProductVendorProvider;
extern const NotifierProvider<ReportOptionalTextChoice> reportSalesByProductTagProvider;
// "active", "draft", "archived"; none for any status.
extern const NotifierProvider<ReportOptionalTextChoice> reportSalesByProductStatusProvider;
extern const NotifierProvider<ReportFlagChoice> reportSalesByProductIncludeZeroProvider;
// "product" or "variant".
extern const NotifierProvider<ReportTextChoice> reportSalesByProductGroupProvider;
// "revenue", "quantity", "profit", "orders" or "title".
extern const NotifierProvider<ReportTextChoice> reportSalesByProductSortProvider;
extern const NotifierProvider<ReportTextChoice> reportSalesByProductDirectionProvider;
extern const NotifierProvider<ReportNumberChoice> reportSalesByProductPageProvider;
extern const NotifierProvider<ReportNumberChoice> reportSalesByProductPerPageProvider;

// The whole answer; sends no source. Waits for the end of the event loop's turn, so choices
// made together send one request.
extern const FutureProvider<ReportSalesByProductAnswer> reportSalesByProductProvider;

// The tab's actions; each goes back to page 1.
void applyReportSalesByProductFilters(ProviderContainer &container, const QString &search,
                                      const QString &productType, const QString &vendor,
                                      const QString &tag);
// The texts, status and zero-sale products cleared; grouping, sort, direction and page size
// kept.
void clearReportSalesByProductFilters(ProviderContainer &container);
void resetReportSalesByProductPage(ProviderContainer &container);

// The export's parameters from the applied choices; no source of its own and no page.
ReportQuery reportSalesByProductExportParams(ProviderContainer &container);

} // namespace kelvra
