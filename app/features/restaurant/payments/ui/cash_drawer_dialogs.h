#pragma once
// The cash drawer page's two dialogs. The cash operation dialog opens a session with its float,
// counts and closes it, records a cash movement or a no-sale; the settings dialog sets shared or
// per-terminal tracking, the blind count, the approval threshold and the terminal names. Each
// captures the drawer holder as it opens and refuses to send once the restaurant changed; while
// a write runs neither can be closed, not even by Escape. Failures stay inside with everything
// entered, so confirming again repeats the same request.

#include "data/models/restaurant/cash_drawer_model.h"
#include "features/restaurant/payments/state/cash_drawer_entry_form.h"
#include "features/restaurant/payments/state/cash_drawer_settings_form.h"
#include "features/restaurant/payments/ui/cash_drawer_denomination_counter.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace kelvra {

class CashDrawerNotifier;
class ProviderContainer;

class CashDrawerEntryDialog : public QDialog {
    Q_OBJECT
public:
    // `kind`: "open", "close", "no_sale", "paid_in", "paid_out", "safe_drop", "bank_drop" or
    // "tip_out". The holder and its state are the container's of this moment.
    CashDrawerEntryDialog(ProviderContainer &container, const QString &kind,
                          QWidget *parent = nullptr);
    ~CashDrawerEntryDialog() override;

    const CashDrawerEntryForm &form() const { return *m_form; }

    QLabel *errorLabel() const { return m_error; }
    QLabel *expectedLabel() const { return m_expected; }
    QLabel *noteLabel() const { return m_note; }
    QLineEdit *amountField() const { return m_amount; }
    QLabel *amountProblem() const { return m_amountProblem; }
    // Null for kinds that count no cash or a set without bills and coins.
    QToolButton *countToggle() const { return m_countToggle; }
    // Null while the count section is collapsed.
    CashDrawerDenominationCounter *counter() const { return m_counter; }
    QPlainTextEdit *notesField() const { return m_notes; }
    QLabel *notesProblem() const { return m_notesProblem; }
    QLineEdit *pinField() const { return m_pin; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }

    void confirm();
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void render();
    void fieldEdited();
    void setCounting(bool counting);
    QCoro::Task<> runSubmit();

    ProviderContainer &m_container;
    std::shared_ptr<CashDrawerNotifier> m_notifier;
    std::shared_ptr<CashDrawerEntryForm> m_form;
    std::optional<DenominationPreset> m_denominations;
    int m_notesLimit = 255;
    QLabel *m_error = nullptr;
    QLabel *m_expected = nullptr;
    QLabel *m_note = nullptr;
    QWidget *m_amountRow = nullptr;
    QLineEdit *m_amount = nullptr;
    QLabel *m_amountProblem = nullptr;
    QToolButton *m_countToggle = nullptr;
    QWidget *m_countBody = nullptr;
    QPointer<CashDrawerDenominationCounter> m_counter;
    QPlainTextEdit *m_notes = nullptr;
    QLabel *m_notesProblem = nullptr;
    QLabel *m_pinLabel = nullptr;
    QLineEdit *m_pin = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
    std::optional<CashDrawerEntryForm::Problems> m_problems;
    TaskScope m_scope;
};

class CashDrawerSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CashDrawerSettingsDialog(ProviderContainer &container, QWidget *parent = nullptr);
    ~CashDrawerSettingsDialog() override;

    const CashDrawerSettingsForm &form() const { return *m_form; }

    QLabel *errorLabel() const { return m_error; }
    QComboBox *modeBox() const { return m_mode; }
    QPlainTextEdit *namesField() const { return m_names; }
    QLabel *namesProblem() const { return m_namesProblem; }
    QLineEdit *thresholdField() const { return m_threshold; }
    QLabel *thresholdProblem() const { return m_thresholdProblem; }
    QCheckBox *blindSwitch() const { return m_blind; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

    void save();
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void render();
    void fieldEdited();
    QCoro::Task<> runSave();

    ProviderContainer &m_container;
    std::shared_ptr<CashDrawerNotifier> m_notifier;
    std::shared_ptr<CashDrawerSettingsForm> m_form;
    QLabel *m_error = nullptr;
    QComboBox *m_mode = nullptr;
    QPlainTextEdit *m_names = nullptr;
    QLabel *m_namesProblem = nullptr;
    QLineEdit *m_threshold = nullptr;
    QLabel *m_thresholdProblem = nullptr;
    QCheckBox *m_blind = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    std::optional<CashDrawerSettingsForm::Problems> m_problems;
    TaskScope m_scope;
};

// The cash operation dialog of `kind` over `screen`, until it closes; after a completed close,
// the end-of-session report of the closed session while `screen` is still shown.
QCoro::Task<> runCashDrawerEntry(QWidget *screen, ProviderContainer &container, QString kind);
// The settings dialog over `screen`, until it closes.
QCoro::Task<> runCashDrawerSettings(QWidget *screen, ProviderContainer &container);

} // namespace kelvra
