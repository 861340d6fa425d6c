#pragma once
// The Tax, Refunds, Customers and Staff tabs: each one server report for the chosen period under
// the toolbar, its figures as tiles and its lists as tables. They hold nothing of their own.

#include "features/reports/ui/report_tab_parts.h"

namespace kelvra {

// The page the four tabs share: the toolbar exporting `report` (CSV and PDF, no source) and the
// frame over the tab's report.
class FinanceReportFrame : public ReportTabPage {
    Q_OBJECT
public:
    ReportsAsyncWrap *wrap() const { return m_wrap; }

protected:
    FinanceReportFrame(ProviderContainer &container, const QString &report,
                       QWidget *parent = nullptr);

    // Shows the entry as `build` makes it in the store's money, again when the store's code
    // changes; a new period or source shows progress at once, a refresh keeps the figures.
    template<typename Provider, typename Build> void watch(const Provider &provider, Build build);

    ReportsAsyncWrap *m_wrap = nullptr;
};

class TaxReportTab : public FinanceReportFrame {
    Q_OBJECT
public:
    explicit TaxReportTab(ProviderContainer &container, QWidget *parent = nullptr);
};

class RefundsReportTab : public FinanceReportFrame {
    Q_OBJECT
public:
    explicit RefundsReportTab(ProviderContainer &container, QWidget *parent = nullptr);
};

class CustomersReportTab : public FinanceReportFrame {
    Q_OBJECT
public:
    explicit CustomersReportTab(ProviderContainer &container, QWidget *parent = nullptr);
};

class StaffReportTab : public FinanceReportFrame {
    Q_OBJECT
public:
    explicit StaffReportTab(ProviderContainer &container, QWidget *parent = nullptr);
};

} // namespace kelvra
