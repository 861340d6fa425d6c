#pragma once
// The store's recurring schedules ("/backoffice/recurring-expenses"): all or active only, one
// row each with its amount, frequency, vendor, next run and whether it is paused; for those
// who may write bills, the new-schedule button, a tap to edit and each row's menu (edit,
// delete) opening the schedule sheet.

#include "features/expenses/ui/recurring_editor_sheet.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace kelvra {

class ListBody;
class ListRowColumn;
class ProviderContainer;

class RecurringExpensesScreen : public QWidget {
    Q_OBJECT
public:
    RecurringExpensesScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~RecurringExpensesScreen() override;

    QToolButton *activeFilterButton() const { return m_filter; }
    QPushButton *newButton() const { return m_new; }
    const QList<QWidget *> &rows() const;
    // A row's title and subtitle.
    QStringList rowTexts(int row) const;
    QToolButton *rowMenu(int row) const;
    void tapRow(int row);
    void editRow(int row);
    void deleteRow(int row);
    QLabel *emptyLabel() const;

private:
    void sync();
    bool canWrite() const;
    QCoro::Task<> openEditor(std::optional<RecurringExpenseModel> schedule);
    QCoro::Task<> remove(RecurringExpenseModel schedule);

    ProviderContainer &m_container;
    QToolButton *m_filter = nullptr;
    QPushButton *m_new = nullptr;
    ListBody *m_body = nullptr;
    ListRowColumn *m_rows = nullptr;
    QList<RecurringExpenseModel> m_shown;
    QString m_shownCurrency;
    Subscription m_list;
    TaskScope m_tasks;
};

} // namespace kelvra
