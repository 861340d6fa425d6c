#pragma once
// The gift card editor: code (or none, for the server to make one), initial value and currency
// for a new card; status for an existing one; owner, expiry and note for both. "Save" sends
// the form's body through the tab's holder under the key made when the editor opened, so a
// save pressed again after a failure issues one card. Also the customer field and its picker.

#include "features/marketing/state/marketing_admin_forms.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kelvra {

class MarketingDateTimeField;
class MarketingField;
class ProviderContainer;

// "Customer": the chosen one's label, or "No customer assigned"; "Clear customer" while one is
// chosen, and "Select customer" opening the picker.
class GiftCardCustomerPickerField : public QWidget {
    Q_OBJECT
public:
    GiftCardCustomerPickerField(
        ProviderContainer &container, std::optional<MarketingSelectionOption> selected,
        std::function<void(std::optional<MarketingSelectionOption>)> onChange,
        QWidget *parent = nullptr);
    QLabel *shown() const { return m_shown; }
    QToolButton *clearButton() const { return m_clear; }
    QToolButton *selectButton() const { return m_select; }

private:
    void show();
    QCoro::Task<> openPicker();

    ProviderContainer &m_container;
    std::optional<MarketingSelectionOption> m_selected;
    std::function<void(std::optional<MarketingSelectionOption>)> m_onChange;
    QLabel *m_shown;
    QToolButton *m_clear;
    QToolButton *m_select;
    TaskScope m_tasks;
};

// The customer search: the first 50 at once, a search on Enter or the button; "Unassign"
// answers an option without id, "Use customer" the chosen one.
class GiftCardCustomerPickerDialog : public QDialog {
    Q_OBJECT
public:
    GiftCardCustomerPickerDialog(ProviderContainer &container,
                                 std::optional<MarketingSelectionOption> selected,
                                 QWidget *parent = nullptr);
    ~GiftCardCustomerPickerDialog() override;

    std::optional<MarketingSelectionOption> result() const { return m_result; }
    QLineEdit *searchField() const { return m_search; }
    QListWidget *results() const { return m_results; }
    QLabel *message() const { return m_message; }
    QPushButton *useButton() const { return m_use; }
    QPushButton *unassignButton() const { return m_unassign; }
    void submitSearch();

private:
    QCoro::Task<> search(QString text, int generation);
    void showResults();

    ProviderContainer &m_container;
    std::optional<MarketingSelectionOption> m_selected;
    std::optional<MarketingSelectionOption> m_result;
    QList<MarketingSelectionOption> m_shownOptions;
    int m_generation = 0;
    QLineEdit *m_search;
    QListWidget *m_results;
    QLabel *m_message;
    QPushButton *m_unassign;
    QPushButton *m_use;
    TaskScope m_tasks;
};

class GiftCardEditorDialog : public QDialog {
    Q_OBJECT
public:
    GiftCardEditorDialog(ProviderContainer &container, QString currency,
                         std::optional<AdminGiftCard> card, QWidget *parent = nullptr);
    ~GiftCardEditorDialog() override;

    const GiftCardEditorForm &form() const { return m_form; }
    QLineEdit *codeField() const { return m_code; }
    QLineEdit *initialValueField() const { return m_initial; }
    QLabel *initialValuePrefix() const { return m_prefix; }
    QComboBox *currencyChoice() const { return m_currency; }
    QComboBox *statusChoice() const { return m_status; }
    GiftCardCustomerPickerField *customerField() const { return m_customer; }
    MarketingDateTimeField *expiryField() const { return m_expiry; }
    QPlainTextEdit *noteField() const { return m_note; }
    QString initialValueProblem() const;
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QCoro::Task<> save();

private:
    ProviderContainer &m_container;
    GiftCardEditorForm m_form;
    bool m_saving = false;
    QLineEdit *m_code;
    QLineEdit *m_initial;
    QLabel *m_prefix;
    MarketingField *m_initialBox;
    QComboBox *m_currency;
    QComboBox *m_status = nullptr;
    GiftCardCustomerPickerField *m_customer;
    MarketingDateTimeField *m_expiry;
    QPlainTextEdit *m_note;
    QPushButton *m_cancel;
    QPushButton *m_save;
    TaskScope m_tasks;
};

QCoro::Task<> showGiftCardEditor(QWidget *parent, ProviderContainer &container, QString currency,
                                 std::optional<AdminGiftCard> card);

} // namespace kelvra
