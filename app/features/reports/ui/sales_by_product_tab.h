#pragma once
// The Products tab: what each product, or each variant, sold in the period, filtered, sorted
// and paged by the server, with the totals of the whole filtered set above the table. The
// typed search, type, vendor and tag apply with "Apply" (or Enter); the status, the zero-sale
// box, grouping and drop-downs at once; each goes back to page 1. The choices outlive the tab.

#include "features/reports/state/report_list_rows.h"
#include "foundation/state/subscription.h"

#include <QtWidgets/QScrollArea>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kelvra {

class ProviderContainer;
class ReportsAsyncWrap;
class ReportsToolbar;

class SalesByProductTab : public QScrollArea {
    Q_OBJECT
public:
    explicit SalesByProductTab(ProviderContainer &container, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *clearButton() const { return m_clear; }
    QComboBox *statusBox() const { return m_status; }
    QCheckBox *includeZeroBox() const { return m_includeZero; }
    ReportsToolbar *toolbar() const { return m_toolbar; }
    ReportsAsyncWrap *result() const { return m_result; }

private:
    QWidget *filtersSection();
    QWidget *resultFor(const ReportSalesByProductAnswer &answer) const;
    void showChoices();

    ProviderContainer &m_container;
    ReportsToolbar *m_toolbar = nullptr;
    QLineEdit *m_search = nullptr;
    QLineEdit *m_type = nullptr;
    QLineEdit *m_vendor = nullptr;
    QLineEdit *m_tag = nullptr;
    QComboBox *m_status = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_clear = nullptr;
    QButtonGroup *m_grouping = nullptr;
    QComboBox *m_sort = nullptr;
    QComboBox *m_direction = nullptr;
    QComboBox *m_perPage = nullptr;
    QCheckBox *m_includeZero = nullptr;
    ReportsAsyncWrap *m_result = nullptr;
    std::vector<Subscription> m_watching;
};

} // namespace kelvra
