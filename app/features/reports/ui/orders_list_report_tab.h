#pragma once
// The Orders tab: the period's orders, or their lines, filtered, sorted and paged by the
// server, with the totals of the whole filtered set above the table. The typed search and ids
// apply with "Apply" (or Enter); the chips, grouping and drop-downs at once; each goes back to
// page 1. The choices outlive the tab.

#include "features/reports/ui/report_list_tab.h"

class QLineEdit;

namespace kelvra {

class OrdersListReportTab : public ReportListTab {
    Q_OBJECT
public:
    explicit OrdersListReportTab(ProviderContainer &container, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QLineEdit *gatewayField() const { return m_gateway; }
    QLineEdit *staffField() const { return m_staff; }
    QLineEdit *customerField() const { return m_customer; }
    // The chip of a financial or fulfilment status value ("paid", "shipped").
    QPushButton *chip(const QString &status) const;

protected:
    void showOwnChoices() override;

private:
    QWidget *chipRow(const QString &label, const QStringList &statuses, bool financial);
    ReportListView listOf(const ReportOrdersListAnswer &answer) const;

    QLineEdit *m_search = nullptr;
    QLineEdit *m_gateway = nullptr;
    QLineEdit *m_staff = nullptr;
    QLineEdit *m_customer = nullptr;
    QList<QPushButton *> m_chips;
};

} // namespace kelvra
