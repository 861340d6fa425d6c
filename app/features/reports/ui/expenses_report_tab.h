#pragma once
// The Expenses tab: the period's bills under the toolbar, filtered by status and payment status;
// six tiles, the daily series when there is one, the breakdowns by category and vendor (each
// with its CSV), by status and by payment status, and the period's payments by method.

#include "features/reports/ui/report_tab_parts.h"

class QComboBox;

namespace kelvra {

class ReportsAsyncWrap;

class ExpensesReportTab : public ReportTabPage {
    Q_OBJECT
public:
    explicit ExpensesReportTab(ProviderContainer &container, QWidget *parent = nullptr);

    ReportsAsyncWrap *wrap() const { return m_wrap; }

private:
    void showChoices();

    QComboBox *m_status = nullptr;
    QComboBox *m_payment = nullptr;
    ReportsAsyncWrap *m_wrap = nullptr;
};

} // namespace kelvra
