#pragma once
// The recurring schedule sheet: the name (required), the amount read to the cent (a comma is
// the point; above 0), the frequency, the currency, the vendor and category (each a bar while
// its choices load), the start and end days, the notes and whether it is active, each with its
// message under it. A new schedule saves under the key made when the sheet opened, kept for a
// retry after an uncertain outcome.

#include "features/expenses/state/expense_recurring_form.h"
#include "features/expenses/ui/expense_day_picker.h"
#include "features/expenses/ui/expense_setting_sheet.h"
#include "foundation/state/subscription.h"

#include <QtCore/QDate>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kelvra {

class ProviderContainer;

class RecurringEditorSheet : public ExpenseSettingSheet {
    Q_OBJECT
public:
    RecurringEditorSheet(ProviderContainer &container,
                         std::optional<RecurringExpenseModel> schedule, QWidget *parent = nullptr);
    ~RecurringEditorSheet() override;

    QLabel *titleLabel() const { return m_title; }
    QLineEdit *nameField() const { return m_name; }
    // The name's message ("Required").
    QLabel *nameRequired() const { return m_required; }
    QLineEdit *amountField() const { return m_amount; }
    QComboBox *frequencyField() const { return m_frequency; }
    QComboBox *currencyField() const { return m_currency; }
    QComboBox *vendorField() const { return m_vendor; }
    QComboBox *categoryField() const { return m_category; }
    QPushButton *startField() const { return m_days->firstButton(); }
    QPushButton *endField() const { return m_days->secondButton(); }
    QToolButton *clearEndButton() const { return m_days->clearButton(); }
    QPlainTextEdit *notesField() const { return m_notes; }
    QCheckBox *activeField() const { return m_active; }

    // Sets a day as its picker would.
    void setStartDate(const QDate &day);
    void setEndDate(const std::optional<QDate> &day);

private:
    void syncChoices();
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
    ExpenseDayPair *m_days = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QCheckBox *m_active = nullptr;
    Subscription m_vendors;
    Subscription m_categories;
};

} // namespace kelvra
