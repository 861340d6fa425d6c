#pragma once
// The back office's bills ("/backoffice/expenses"): four figures over the bills loaded, the
// pinned search and filter row with the date range, and the bills page by page while the list
// scrolls. The list holder is the hub's: filters and pages here change the hub's figures. The
// entries to pages this build lacks (a new bill, vendors, categories) stay hidden.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/clock.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QAction;

namespace kelvra {

class ExpensesListModel;
class ListBody;
class ExpensesListView;
class ProviderContainer;
class Router;

class ExpensesScreen : public QWidget {
    Q_OBJECT
public:
    enum class Content { loading, error, empty, list };

    ExpensesScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~ExpensesScreen() override;

    Content content() const;
    ExpensesListView *list() const { return m_list; }
    QLineEdit *searchField() const { return m_search; }
    QAction *clearSearchAction() const { return m_clear; }
    // "All", "Drafts", "Pending approval", "Approved", "Unpaid", "Partial", "Paid", "Void".
    const QList<QPushButton *> &filterPills() const { return m_pills; }
    QPushButton *dateRangeChip() const { return m_range; }
    QToolButton *clearDateRangeButton() const { return m_clearRange; }
    QLabel *errorLabel() const { return m_errorText; }
    QPushButton *retryButton() const { return m_retry; }
    // "This month", "Unpaid", "Overdue", "Pending".
    const QList<QWidget *> &figureCards() const { return m_figures; }

    // Opens the date range picker (the chip's tap).
    void pickDateRange();

private:
    QWidget *buildFigures();
    QWidget *buildFilters();
    QWidget *buildStates();
    void sync();
    void syncFigures();
    void searchChanged(const QString &text);

    ProviderContainer &m_container;
    Router &m_router;
    std::unique_ptr<ClockTimer> m_searchTimer;
    ExpensesListModel *m_model = nullptr;
    ExpensesListView *m_list = nullptr;
    QLineEdit *m_search = nullptr;
    QAction *m_clear = nullptr;
    QList<QPushButton *> m_pills;
    QPushButton *m_range = nullptr;
    QToolButton *m_clearRange = nullptr;
    ListBody *m_states = nullptr;
    QLabel *m_errorText = nullptr;
    QPushButton *m_retry = nullptr;
    QPushButton *m_emptyNew = nullptr;
    QPushButton *m_newExpense = nullptr;
    QList<QWidget *> m_figures;
    QList<QLabel *> m_figureValues;
    Subscription m_listState;
    Subscription m_stats;
    TaskScope m_tasks;
    bool m_picking = false;
};

} // namespace kelvra
