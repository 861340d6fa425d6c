#pragma once
// The expense category sheet's form and the category writes: the entries a sheet starts with,
// the payload it sends (a blank code or description is left out), one create key per sheet
// opening, and the save and delete that refresh the list and the editors' category choices.

#include "data/models/expense_model.h"
#include "features/expenses/state/expense_setting_writes.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class ProviderContainer;

// "Tax · 6100 · inactive": the type, the code when set, "inactive" when not active.
QString expenseCategorySubtitle(const ExpenseCategoryModel &category);

class ExpenseCategoryForm {
public:
    // A new category (none) or the one to edit.
    explicit ExpenseCategoryForm(std::optional<ExpenseCategoryModel> category);

    struct Entries {
        QString name;
        QString code;
        QString description;
        ExpenseCategoryType type = ExpenseCategoryType::operating;
        bool isActive = true;
    };
    const Entries &start() const { return m_start; }
    const std::optional<QString> &id() const { return m_id; }
    const QString &createKey() const { return m_createKey; }

    // "name", "type", then "code" and "description" when not blank, then "is_active".
    Json payload(const Entries &entries) const;

private:
    std::optional<QString> m_id;
    Entries m_start;
    QString m_createKey;
};

// Creates (under the sheet's key) or updates the category; on success the category list and
// the editors' choices read again.
QCoro::Task<ExpenseSettingOutcome> saveExpenseCategory(ProviderContainer &container,
                                                       std::optional<QString> id, Json payload,
                                                       QString createKey);
QCoro::Task<ExpenseSettingOutcome> deleteExpenseCategory(ProviderContainer &container, QString id);

} // namespace kelvra
