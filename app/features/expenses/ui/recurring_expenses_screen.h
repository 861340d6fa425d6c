#pragma once
// The store's recurring schedules ("/backoffice/recurring-expenses"): all or active only, one
// row each with its amount, frequency, vendor, next run and whether it is paused; for those
// who may write bills, the new-schedule button, a tap to edit and each row's menu (edit,
// delete) opening the schedule sheet.

#include "features/expenses/ui/expense_setting_list.h"
#include "features/expenses/ui/recurring_editor_sheet.h"
#include "foundation/state/subscription.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

#include <optional>

class QToolButton;

namespace kelvra {

class ProviderContainer;

class RecurringExpensesScreen : public ExpenseSettingList {
    Q_OBJECT
public:
    RecurringExpensesScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~RecurringExpensesScreen() override;

    QToolButton *activeFilterButton() const { return m_filter; }
    // A row's title and subtitle.
    QStringList rowTexts(int row) const;

private:
    void sync();
    QCoro::Task<> openEditor(std::optional<int> row) override;
    QCoro::Task<> remove(int row) override;
    int shownCount() const override { return int(m_shown.size()); }

    QToolButton *m_filter = nullptr;
    QList<RecurringExpenseModel> m_shown;
    QString m_shownCurrency;
    Subscription m_list;
};

} // namespace kelvra
