#pragma once
// The store's expense categories ("/backoffice/expense-categories"): the type chips, one row
// per category with its type, code and whether it is active, and, for those who may write,
// the new-category button, a tap to edit and each row's menu (edit, delete) opening the
// category sheet.

#include "features/expenses/ui/expense_category_sheet.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kelvra {

class ListBody;
class ListRowColumn;
class ProviderContainer;

class ExpenseCategoriesScreen : public QWidget {
    Q_OBJECT
public:
    ExpenseCategoriesScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~ExpenseCategoriesScreen() override;

    // "All", then the six types.
    const QList<QPushButton *> &typeChips() const { return m_chips; }
    QPushButton *newButton() const { return m_new; }
    // The rows shown, in order.
    const QList<QWidget *> &rows() const;
    // A row's menu; null when the session may not write.
    QToolButton *rowMenu(int row) const;
    void tapRow(int row);
    // The menu's entries, as a choice from it would.
    void editRow(int row);
    void deleteRow(int row);
    QLabel *emptyLabel() const;

private:
    void sync();
    bool canWrite() const;
    QCoro::Task<> openEditor(std::optional<ExpenseCategoryModel> category);
    QCoro::Task<> remove(ExpenseCategoryModel category);

    ProviderContainer &m_container;
    QList<QPushButton *> m_chips;
    QPushButton *m_new = nullptr;
    ListBody *m_body = nullptr;
    ListRowColumn *m_rows = nullptr;
    QList<ExpenseCategoryModel> m_shown;
    Subscription m_list;
    TaskScope m_tasks;
};

} // namespace kelvra
