#pragma once
// The Sale details tab: the profitability of single sale and refund lines, one page of 50 at a
// time, searched and narrowed to sales or refunds, each line opening its cost and discount
// details. On the reports screen it keeps the screen's choices; a product's page hands it values
// of its own (the period stays the screen's).

#include "features/reports/state/report_profit_provider.h"
#include "features/reports/ui/report_tab_parts.h"

#include <memory>

class QComboBox;
class QLineEdit;

namespace kelvra {

class ReportsAsyncWrap;
class ReportsToolbar;

class SaleProfitabilityTab : public ReportTabPage {
    Q_OBJECT
public:
    explicit SaleProfitabilityTab(ProviderContainer &container, QWidget *parent = nullptr);
    // On a page's own values, starting at `start`.
    SaleProfitabilityTab(ProviderContainer &container, SaleProfitabilityQuery start,
                         QWidget *parent = nullptr);

    ReportsAsyncWrap *wrap() const { return m_wrap; }
    SaleProfitabilityScope &scope() const { return *m_scope; }
    // Opens the details of the shown page's line `index`.
    void showDetails(int index);

private:
    void build();
    void showChoices();
    void showLines();

    std::unique_ptr<SaleProfitabilityScope> m_scope;
    ReportsToolbar *m_toolbar = nullptr;
    QLineEdit *m_search = nullptr;
    QComboBox *m_event = nullptr;
    ReportsAsyncWrap *m_wrap = nullptr;
};

} // namespace kelvra
