#pragma once
// What the vendor, category and recurring-schedule lists are built on: the bar with the
// list's title, the body under what the screen puts below the bar (a ring while it loads,
// then its rows or its empty page; a pull reloads), one row per entry with its menu for those
// who may write, the floating "New …" button, a tap that edits, and a delete after its
// question. A screen gives its texts, its rows' looks and its sheets.

#include "features/expenses/ui/expense_setting_sheet.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class AppBar;
class ListBody;
class ListRowColumn;
class ProviderContainer;

struct ExpenseSettingListLook {
    QString name;
    QString title;
    // The right that offers "New", the tap and the menu: "vendors:write".
    QString writeRight;
    QString emptyName;
    QString emptyText;
    QString newText;
    QString newName;
    // Each row's menu.
    QString menuName;
    // "vendor": the tasks are "vendor new", "vendor edit", "vendor delete", "vendor pull".
    QString taskName;
};

class ExpenseSettingList : public QWidget {
    Q_OBJECT
public:
    QPushButton *newButton() const { return m_new; }
    const QList<QWidget *> &rows() const;
    QToolButton *rowMenu(int row) const;
    QLabel *emptyLabel() const;
    // A writer's tap edits the row.
    void tapRow(int row);
    void editRow(int row);
    void deleteRow(int row);

protected:
    ExpenseSettingList(ProviderContainer &container, ExpenseSettingListLook look, QWidget *parent);

    AppBar *bar() const { return m_bar; }
    // The screen's column, for its search or chips under the bar.
    QVBoxLayout *column() const { return m_column; }
    // Puts the body under what the screen added, and the "New" button over it for a writer;
    // a pull on the body runs `refresh`.
    void addBody(std::function<QCoro::Task<>()> refresh);
    bool canWrite() const;
    // The body's face for the holder's state; without rows, none are kept.
    void showState(bool hasRows, bool loading);
    // One row per look, each row's menu named as the look says.
    void setRows(QList<ExpenseSettingRowLook> looks);
    // The sheet of entry `row`, or of a new one for none.
    virtual QCoro::Task<> openEditor(std::optional<int> row) = 0;
    virtual QCoro::Task<> remove(int row) = 0;
    virtual int shownCount() const = 0;

    ProviderContainer &m_container;
    TaskScope m_tasks;

private:
    ExpenseSettingListLook m_look;
    QVBoxLayout *m_column = nullptr;
    AppBar *m_bar = nullptr;
    QPushButton *m_new = nullptr;
    ListBody *m_body = nullptr;
    ListRowColumn *m_rows = nullptr;
};

} // namespace kelvra
