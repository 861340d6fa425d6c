#pragma once
// The Profitability tab: profit and margin per product for the period, a product row opening
// that product's sale details on a page of its own, and the profitability of stock batches with
// its CSV.

#include "features/reports/ui/report_tab_parts.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QStackedLayout;

namespace kelvra {

class ReportsAsyncWrap;
class SaleProfitabilityTab;

class ProfitabilityReportTab : public QWidget {
    Q_OBJECT
public:
    explicit ProfitabilityReportTab(ProviderContainer &container, QWidget *parent = nullptr);

    ReportsAsyncWrap *marginWrap() const { return m_margin; }
    ReportsAsyncWrap *batchWrap() const { return m_batches; }
    // The product page while it is open.
    QWidget *detailsPage() const { return m_details; }
    SaleProfitabilityTab *detailsTab() const { return m_detailsTab; }
    // Opens the page of the shown product row `index`.
    void openProduct(int index);
    void closeProduct();

private:
    ProviderContainer &m_container;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_report = nullptr;
    ReportsAsyncWrap *m_margin = nullptr;
    ReportsAsyncWrap *m_batches = nullptr;
    QPointer<QWidget> m_details;
    QPointer<SaleProfitabilityTab> m_detailsTab;
    std::vector<Subscription> m_watching;
};

} // namespace kelvra
