#pragma once
// The store's recurring schedules ("/backoffice/recurring-expenses"): all or active only, one
// row each with its amount, frequency, vendor, next run and whether it is paused; for those
// who may write bills, the new-schedule button, a tap to edit and each row's menu (edit,
// delete). The sheet saves under one key per opening and cannot be closed while it sends.

#include "features/expenses/state/expense_recurring_form.h"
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
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ListBody;
class ListRowColumn;
class ProviderContainer;

class RecurringEditorSheet : public ExpenseSettingSheet {
    Q_OBJECT
public:
    RecurringEditorSheet(ProviderContainer &container,
                         std::optional<RecurringExpenseModel> schedule, QWidget *parent = nullptr);
    ~RecurringEditorSheet() override;

    QLabel *titleLabel() const { return m_title; }
    QLineEdit *nameField() const { return m_name; }
    QLabel *nameRequired() const { return m_required; }
    QLineEdit *amountField() const { return m_amount; }
    QComboBox *frequencyField() const { return m_frequency; }
    QComboBox *currencyField() const { return m_currency; }
    QComboBox *vendorField() const { return m_vendor; }
    QComboBox *categoryField() const { return m_category; }
    QPushButton *startField() const { return m_start; }
    QPushButton *endField() const { return m_end; }
    QToolButton *clearEndButton() const { return m_clearEnd; }
    QPlainTextEdit *notesField() const { return m_notes; }
    QCheckBox *activeField() const { return m_active; }

    // Sets a day as its picker would.
    void setStartDate(const QDate &day);
    void setEndDate(const std::optional<QDate> &day);

private:
    void syncChoices();
    void syncDays();
    QCoro::Task<> pickDay(bool end);
    QCoro::Task<> save() override;

    ExpenseRecurringForm m_form;
    ExpenseRecurringForm::Entries m_entries;
    bool m_filling = false;
    QLabel *m_title = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_required = nullptr;
    QLineEdit *m_amount = nullptr;
    QComboBox *m_frequency = nullptr;
    QComboBox *m_currency = nullptr;
    QComboBox *m_vendor = nullptr;
    QWidget *m_vendorLoading = nullptr;
    QComboBox *m_category = nullptr;
    QWidget *m_categoryLoading = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_end = nullptr;
    QToolButton *m_clearEnd = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QCheckBox *m_active = nullptr;
    Subscription m_vendors;
    Subscription m_categories;
};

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
