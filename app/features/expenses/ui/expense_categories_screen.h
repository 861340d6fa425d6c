#pragma once
// The store's expense categories ("/backoffice/expense-categories"): the type chips, one row
// per category with its type, code and whether it is active, and, for those who may write,
// the new-category button, a tap to edit and each row's menu (edit, delete) opening the
// category sheet.

#include "features/expenses/ui/expense_category_sheet.h"
#include "features/expenses/ui/expense_setting_list.h"
#include "foundation/state/subscription.h"

#include <QtCore/QList>

#include <optional>

class QPushButton;

namespace kelvra {

class ProviderContainer;

class ExpenseCategoriesScreen : public ExpenseSettingList {
    Q_OBJECT
public:
    ExpenseCategoriesScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~ExpenseCategoriesScreen() override;

    // "All", then the six types.
    const QList<QPushButton *> &typeChips() const { return m_chips; }

private:
    void sync();
    QCoro::Task<> openEditor(std::optional<int> row) override;
    QCoro::Task<> remove(int row) override;
    int shownCount() const override { return int(m_shown.size()); }

    QList<QPushButton *> m_chips;
    QList<ExpenseCategoryModel> m_shown;
    Subscription m_list;
};

} // namespace kelvra
