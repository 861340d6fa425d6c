#pragma once
// The Products tab: what each product, or each variant, sold in the period, filtered, sorted
// and paged by the server, with the totals of the whole filtered set above the table. The
// typed search, type, vendor and tag apply with "Apply" (or Enter); the status, the zero-sale
// box, grouping and drop-downs at once; each goes back to page 1. The choices outlive the tab.

#include "features/reports/ui/report_list_tab.h"

class QCheckBox;
class QLineEdit;

namespace kelvra {

class SalesByProductTab : public ReportListTab {
    Q_OBJECT
public:
    explicit SalesByProductTab(ProviderContainer &container, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QComboBox *statusBox() const { return m_status; }
    QCheckBox *includeZeroBox() const { return m_includeZero; }

protected:
    void showOwnChoices() override;

private:
    ReportListView listOf(const ReportSalesByProductAnswer &answer) const;

    QLineEdit *m_search = nullptr;
    QComboBox *m_status = nullptr;
    QCheckBox *m_includeZero = nullptr;
};

} // namespace kelvra
