#pragma once
// The Orders tab: the period's orders, or their lines, filtered, sorted and paged by the
// server, with the totals of the whole filtered set above the table. The typed search and ids
// apply with "Apply" (or Enter); the chips, grouping and drop-downs at once; each goes back to
// page 1. The choices outlive the tab.

#include "features/reports/state/report_list_rows.h"
#include "foundation/state/subscription.h"

#include <QtCore/QSet>
#include <QtWidgets/QScrollArea>

#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelvra {

class ProviderContainer;
class ReportsAsyncWrap;
class ReportsToolbar;

class OrdersListReportTab : public QScrollArea {
    Q_OBJECT
public:
    explicit OrdersListReportTab(ProviderContainer &container, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QLineEdit *gatewayField() const { return m_gateway; }
    QLineEdit *staffField() const { return m_staff; }
    QLineEdit *customerField() const { return m_customer; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *clearButton() const { return m_clear; }
    // The chip of a financial or fulfilment status value ("paid", "shipped").
    QPushButton *chip(const QString &status) const;
    QComboBox *sortBox() const { return m_sort; }
    ReportsToolbar *toolbar() const { return m_toolbar; }
    ReportsAsyncWrap *result() const { return m_result; }

private:
    QWidget *filtersSection();
    QWidget *chipRow(const QString &label, const QStringList &statuses, bool financial);
    QWidget *resultFor(const ReportOrdersListAnswer &answer) const;
    void showChoices();

    ProviderContainer &m_container;
    ReportsToolbar *m_toolbar = nullptr;
    QLineEdit *m_search = nullptr;
    QLineEdit *m_gateway = nullptr;
    QLineEdit *m_staff = nullptr;
    QLineEdit *m_customer = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_clear = nullptr;
    QList<QPushButton *> m_chips;
    QButtonGroup *m_grouping = nullptr;
    QComboBox *m_sort = nullptr;
    QComboBox *m_direction = nullptr;
    QComboBox *m_perPage = nullptr;
    ReportsAsyncWrap *m_result = nullptr;
    std::vector<Subscription> m_watching;
};

} // namespace kelvra
