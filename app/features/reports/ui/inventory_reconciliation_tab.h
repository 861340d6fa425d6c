#pragma once
// The Reconciliation tab: stock per physical source (a variant at a location) over the period,
// from the opening through receipts, issues, returns, transfers and adjustments to the tracked
// closing beside the observed one, with the cost totals; filtered by location; a row opens the
// movements behind it.

#include "features/reports/ui/report_tab_parts.h"

class QComboBox;

namespace kelvra {

class ReportsAsyncWrap;

class InventoryReconciliationTab : public ReportTabPage {
    Q_OBJECT
public:
    explicit InventoryReconciliationTab(ProviderContainer &container, QWidget *parent = nullptr);

    ReportsAsyncWrap *wrap() const { return m_wrap; }
    QComboBox *locations() const { return m_locations; }
    // Opens the evidence of the shown row `index`.
    void showDetails(int index);

private:
    void showLocations();

    QWidget *m_locationBox = nullptr;
    QComboBox *m_locations = nullptr;
    ReportsAsyncWrap *m_wrap = nullptr;
    bool m_showingLocations = false;
};

} // namespace kelvra
