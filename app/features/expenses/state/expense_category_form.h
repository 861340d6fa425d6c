#pragma once
// The expense category sheet's form and the category writes: the entries a sheet starts with,
// what a save refuses (a blank name), the payload it sends (a blank code or description is left
// out), the key of the sheet's create, and the save and delete that refresh the list and the
// editors' category choices.

#include "data/models/expense_model.h"
#include "features/expenses/state/expense_setting_writes.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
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
    const std::shared_ptr<EditorWriteKey> &writeKey() const { return m_key; }

    // Why a save is refused, by the field the server names: "name" is "Required" when blank.
    static QList<FieldMessage> check(const Entries &entries);
    // "name", "type", then "code" and "description" when not blank, then "is_active".
    Json payload(const Entries &entries) const;

private:
    std::optional<QString> m_id;
    Entries m_start;
    std::shared_ptr<EditorWriteKey> m_key;
};

// Creates (under the sheet's key) or updates the category; on success the category list and
// the editors' choices read again.
QCoro::Task<ExpenseSettingOutcome> saveExpenseCategory(ProviderContainer &container,
                                                       std::optional<QString> id, Json payload,
                                                       std::shared_ptr<EditorWriteKey> key);
QCoro::Task<ExpenseSettingOutcome> deleteExpenseCategory(ProviderContainer &container, QString id);

} // namespace kelvra
