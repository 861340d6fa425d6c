#pragma once
// A bill written or changed ("/expenses/new", "/expenses/:id/edit"): vendor, category, the
// location where the store has several, the days, reference, payment method, currency, the
// lines with their totals and the subtotal before tax, and the notes; saved as a draft or
// saved and submitted, then the bill's page in place of the editor. An edited bill is copied
// in once, so a later reload never overwrites what was typed. Typing updates the totals only;
// the widgets are built once.

#include "features/expenses/state/expense_editor_form.h"
#include "features/expenses/ui/expense_day_picker.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class EditorFields;
class ProviderContainer;
class Router;

// One line's card: "Item N", its remove button, the description ("Required" under it when
// blank on a save), quantity and unit amount (why a figure is refused under it on a save), and
// the line total.
class ExpenseItemRow : public QFrame {
    Q_OBJECT
public:
    explicit ExpenseItemRow(const ExpenseEditorLine &line, QWidget *parent = nullptr);

    void setPosition(int position, bool removable);
    void setTotal(const QString &total);
    void setRequiredShown(bool shown);
    // Each message under its field; none hides it.
    void setAmountErrors(const std::optional<QString> &quantity,
                         const std::optional<QString> &unitAmount);
    ExpenseEditorLine line() const;

    QLabel *header() const { return m_header; }
    QToolButton *removeButton() const { return m_remove; }
    QLineEdit *descriptionField() const { return m_description; }
    QLineEdit *quantityField() const { return m_quantity; }
    QLineEdit *unitAmountField() const { return m_unit; }
    QLabel *totalLabel() const { return m_total; }
    QLabel *requiredLabel() const { return m_required; }
    QLabel *quantityErrorLabel() const { return m_quantityError; }
    QLabel *unitAmountErrorLabel() const { return m_unitError; }

Q_SIGNALS:
    void edited();
    void removeRequested();

private:
    std::optional<QString> m_categoryId;
    QLabel *m_header = nullptr;
    QToolButton *m_remove = nullptr;
    QLineEdit *m_description = nullptr;
    QLabel *m_required = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_unit = nullptr;
    QLabel *m_quantityError = nullptr;
    QLabel *m_unitError = nullptr;
    QLabel *m_total = nullptr;
};

class ExpenseEditorScreen : public QWidget {
    Q_OBJECT
public:
    ExpenseEditorScreen(ProviderContainer &container, Router &router, std::optional<QString> id,
                        QWidget *parent = nullptr);
    ~ExpenseEditorScreen() override;

    const ExpenseEditorForm &form() const { return m_form; }
    bool showsForm() const;
    QLabel *errorLabel() const { return m_errorText; }
    QComboBox *vendorField() const { return m_vendor; }
    QLabel *vendorFailure() const { return m_vendorFailure; }
    QComboBox *categoryField() const { return m_category; }
    QComboBox *locationField() const { return m_location; }
    QPushButton *expenseDateField() const { return m_days->firstButton(); }
    QPushButton *dueDateField() const { return m_days->secondButton(); }
    QToolButton *clearDueDateButton() const { return m_days->clearButton(); }
    QLineEdit *referenceField() const { return m_reference; }
    // A refusal's messages for the bill's fields and lines.
    EditorFields *fields() const { return m_fields; }
    QComboBox *paymentMethodField() const { return m_method; }
    QComboBox *currencyField() const { return m_currency; }
    QPushButton *addLineButton() const { return m_addLine; }
    const QList<ExpenseItemRow *> &rows() const { return m_rows; }
    QLabel *subtotalLabel() const { return m_subtotal; }
    QPlainTextEdit *notesField() const { return m_notes; }
    QPushButton *saveDraftButton() const { return m_saveDraft; }
    QPushButton *saveSubmitButton() const { return m_saveSubmit; }
    bool isSaving() const { return m_saving; }

    // Sets a day as its picker would.
    void setExpenseDate(const QDate &day);
    void setDueDate(const std::optional<QDate> &day);

private:
    QWidget *buildForm();
    void render();
    void fillFromForm();
    void syncChoices();
    void syncTotals();
    void syncSaving();
    void addRow(const ExpenseEditorLine &line);
    void removeRow(ExpenseItemRow *row);
    void collect();
    QString storeCurrency() const;
    QCoro::Task<> save(bool submit);

    ProviderContainer &m_container;
    Router &m_router;
    std::optional<QString> m_id;
    ExpenseEditorForm m_form;
    bool m_saving = false;
    bool m_submitting = false;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_errorText = nullptr;
    QComboBox *m_vendor = nullptr;
    QWidget *m_vendorLoading = nullptr;
    QLabel *m_vendorFailure = nullptr;
    QComboBox *m_category = nullptr;
    QWidget *m_categoryLoading = nullptr;
    QLabel *m_categoryFailure = nullptr;
    QWidget *m_locationBox = nullptr;
    QComboBox *m_location = nullptr;
    ExpenseDayPair *m_days = nullptr;
    QLineEdit *m_reference = nullptr;
    EditorFields *m_fields = nullptr;
    QComboBox *m_method = nullptr;
    QComboBox *m_currency = nullptr;
    QPushButton *m_addLine = nullptr;
    QVBoxLayout *m_rowColumn = nullptr;
    QList<ExpenseItemRow *> m_rows;
    QLabel *m_subtotal = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QPushButton *m_saveDraft = nullptr;
    QPushButton *m_saveSubmit = nullptr;
    bool m_filling = false;
    Subscription m_detail;
    Subscription m_vendors;
    Subscription m_categories;
    Subscription m_locations;
    Subscription m_session;
    TaskScope m_tasks;
};

} // namespace kelvra
