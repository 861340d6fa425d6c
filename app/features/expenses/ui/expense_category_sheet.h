#pragma once
// The expense category sheet: the name (required), the type, the accounting code, the
// description and whether the category is active, each with its message under it. A new
// category saves under the key made when the sheet opened, kept for a retry after an
// uncertain outcome.

#include "features/expenses/state/expense_category_form.h"
#include "features/expenses/ui/expense_setting_sheet.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kelvra {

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
    // The name's message ("Required").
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

} // namespace kelvra
