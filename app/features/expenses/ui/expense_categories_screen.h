#pragma once
// The store's expense categories ("/backoffice/expense-categories"): the type chips, one row
// per category with its type, code and whether it is active, and, for those who may write,
// the new-category button, a tap to edit and each row's menu (edit, delete). The sheet saves
// under one key per opening and cannot be closed while it sends.

#include "features/expenses/state/expense_category_form.h"
#include "features/expenses/ui/expense_setting_sheet.h"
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

class ExpenseCategorySheet : public ExpenseSettingSheet {
    Q_OBJECT
public:
    ExpenseCategorySheet(ProviderContainer &container, std::optional<ExpenseCategoryModel> category,
                         QWidget *parent = nullptr);
    ~ExpenseCategorySheet() override;

    const ExpenseCategoryForm &form() const { return m_form; }
    QLabel *titleLabel() const { return m_title; }
    QLineEdit *nameField() const { return m_name; }
    QLabel *nameRequired() const { return m_required; }
    QComboBox *typeField() const { return m_type; }
    QLineEdit *codeField() const { return m_code; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QCheckBox *activeField() const { return m_active; }

private:
    QCoro::Task<> save() override;

    ExpenseCategoryForm m_form;
    QLabel *m_title = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_required = nullptr;
    QComboBox *m_type = nullptr;
    QLineEdit *m_code = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QCheckBox *m_active = nullptr;
};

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
