#pragma once
// The profitability and sale details tabs' entries: the profit margin (period and source), the
// batch profitability (period and its variant filter), and the sale profitability lines with
// their event type, search, page and variant. The variant filters and the page belong to the
// store and go with it; the report entries are dropped when nothing shows them.
//
// A product's "Sale details" page holds its own variant, page, search, event and source, handed
// to the tab as values of the page (SaleProfitabilityScope); the period stays the screen's.

#include "data/api/report_query.h"
#include "features/reports/state/profit_report_rows.h"
#include "features/reports/state/report_orders_list_provider.h"
#include "features/reports/state/reports_provider.h"
#include "foundation/state/async_value.h"
#include "foundation/state/family.h"
#include "foundation/state/subscription.h"

#include <functional>
#include <optional>
#include <vector>

namespace kelvra {

extern const FutureProvider<ProfitMarginReport> reportProfitMarginProvider;
extern const NotifierProvider<ReportOptionalTextChoice> reportBatchProfitabilityVariantProvider;
extern const FutureProvider<BatchProfitabilityReport> reportBatchProfitabilityProvider;

// "all", "sale" or "refund".
extern const NotifierProvider<ReportTextChoice> reportSaleProfitabilityEventProvider;
// As typed; trimmed when sent.
extern const NotifierProvider<ReportTextChoice> reportSaleProfitabilitySearchProvider;
extern const NotifierProvider<ReportNumberChoice> reportSaleProfitabilityPageProvider;
extern const NotifierProvider<ReportOptionalTextChoice> reportSaleProfitabilityVariantProvider;
// The screen's lines: the period, the source and the four choices above.
extern const FutureProvider<SaleProfitabilityReport> reportSaleProfitabilityProvider;

// What one sale profitability request asks besides the period.
struct SaleProfitabilityQuery {
    std::optional<QString> variantId;
    int page = 1;
    QString search;
    QString eventType = QStringLiteral("all");
    QString source = QStringLiteral("all");

    bool operator==(const SaleProfitabilityQuery &) const = default;
};

struct SaleProfitabilityRequest {
    SaleProfitabilityQuery query;
    ReportDateRange range;

    bool operator<(const SaleProfitabilityRequest &other) const;
};

// A page's lines, one entry per request; dropped when nothing shows it. The refresh of every
// report reloads those shown.
extern const Family<SaleProfitabilityRequest, FutureProvider<SaleProfitabilityReport>>
    reportSaleProfitabilityForProvider;

// The batch CSV's parameters: the period and the variant filter the section shows.
ReportQuery reportBatchProfitabilityExportParams(ProviderContainer &container);

// The sale details tab's choices and lines, on the screen's entries or on a page's own values.
// Its actions reset the page first, so a new filter starts on page 1; so does a new period or
// source while the scope lives.
class SaleProfitabilityScope {
public:
    // The reports screen's entries.
    explicit SaleProfitabilityScope(ProviderContainer &container);
    // A page's own values, starting at `start`.
    SaleProfitabilityScope(ProviderContainer &container, SaleProfitabilityQuery start);

    SaleProfitabilityScope(const SaleProfitabilityScope &) = delete;
    SaleProfitabilityScope &operator=(const SaleProfitabilityScope &) = delete;

    bool pageLocal() const { return m_local.has_value(); }
    SaleProfitabilityQuery query() const;
    AsyncValue<SaleProfitabilityReport> report() const;

    void submitSearch(const QString &typed);
    void chooseEvent(const QString &eventType);
    void chooseSource(const QString &source);
    void goToPage(std::int64_t page);
    void retry();

    // The toolbar's keys: the search trimmed, the event type and the variant.
    ReportQuery toolbarParams() const;

    // Called after any change of the choices or of the lines' state.
    void onChange(std::function<void()> changed) { m_changed = std::move(changed); }

private:
    void watchLines();
    void setLocal(SaleProfitabilityQuery next);
    void resetPage();
    void notify();

    ProviderContainer &m_container;
    std::optional<SaleProfitabilityQuery> m_local;
    std::optional<SaleProfitabilityRequest> m_watched;
    Subscription m_lines;
    std::vector<Subscription> m_watching;
    std::function<void()> m_changed;
};

} // namespace kelvra
