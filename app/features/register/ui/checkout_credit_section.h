#pragma once
// The checkout's "Customer Credit" section: the credit account of the cart's customer (limit,
// used, available), a refresh button and "Record Repayment" with its dialog. Without a
// customer in the cart the section is hidden and takes no room.
//
//   CheckoutCreditSection(ProviderContainer &container, CheckoutModel &model, QWidget *parent)
//
// No hooks. The screen wires its customer-change hook (SectionHooks::refreshCustomerCreditSummary)
// to refreshSummary(), so the figures load on entry and after every change of customer, and
// calls refresh() from its redraw. "Record Repayment" is enabled only while something is used
// on the account and the signed-in person is an administrator or holds "customers:write".

#include "features/register/state/checkout_credit.h"
#include "features/register/ui/checkout_option_section.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace kelvra {

class ProgressRing;

// "Record Credit Repayment": amount, method (Cash preset), optional reference and note. Save
// keeps the dialog open with "Enter a valid repayment amount" until the amount is a number
// above zero. 420 px wide, the full width of a window narrower than 480.
class CreditRepaymentDialog : public QDialog {
    Q_OBJECT
public:
    CreditRepaymentDialog(const QString &currency, QWidget *parent = nullptr);

    QLineEdit *amountField() const { return m_amount; }
    QComboBox *methodField() const { return m_method; }
    QLineEdit *referenceField() const { return m_reference; }
    QPlainTextEdit *noteField() const { return m_note; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    const std::optional<CreditRepaymentFormData> &answer() const { return m_result; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void save();

    QLineEdit *m_amount = nullptr;
    QComboBox *m_method = nullptr;
    QLineEdit *m_reference = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    std::optional<CreditRepaymentFormData> m_result;
};

class CheckoutCreditSection : public CheckoutOptionSection {
    Q_OBJECT
public:
    CheckoutCreditSection(ProviderContainer &container, CheckoutModel &model,
                          QWidget *parent = nullptr);
    ~CheckoutCreditSection() override;

    void refresh() override;
    // Loads the figures of the cart's customer (started without waiting).
    void refreshSummary();
    // Asks for a repayment and records it; the figures load again after a recorded one.
    QCoro::Task<void> recordCreditRepayment();

    CheckoutCreditActions &actions() { return m_actions; }
    QToolButton *refreshButton() const { return m_refresh; }
    QLabel *messageLabel() const { return m_message; }
    QLabel *limitLabel() const { return m_limit; }
    QLabel *usedLabel() const { return m_used; }
    QLabel *availableLabel() const { return m_available; }
    QPushButton *repaymentButton() const { return m_repay; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrangeFigures();

    CheckoutCreditActions m_actions;
    QToolButton *m_refresh = nullptr;
    ProgressRing *m_ring = nullptr;
    QLabel *m_message = nullptr;
    QWidget *m_figures = nullptr;
    QBoxLayout *m_figuresLayout = nullptr;
    QLabel *m_limit = nullptr;
    QLabel *m_used = nullptr;
    QLabel *m_available = nullptr;
    QPushButton *m_repay = nullptr;
    bool m_dialogOpen = false;
};

} // namespace kelvra
