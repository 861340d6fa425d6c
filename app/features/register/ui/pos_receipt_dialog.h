#pragma once
// The e-receipt dialog: the cashier confirms or enters the customer's phone number or e-mail
// address and asks for the receipt. It reopens an earlier request made under the same key
// (locked to that destination, or only informing once the server accepted it). A failure
// stays in the dialog; a result closes it and the opener shows `resultMessage()`. Other areas
// open it through showPosReceiptDialog (ui_common/printing/pos_receipt_opener.h), which this
// file fills.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/printing/pos_receipt_dialog_model.h"
#include "ui_common/printing/pos_receipt_opener.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace kelvra {

class ProviderContainer;

class PosReceiptDialog : public QDialog {
    Q_OBJECT
public:
    // Looks up the saved request at once. Reads the e-receipt service and the online state
    // from `container`, which must outlive the dialog.
    PosReceiptDialog(QWidget *parent, ProviderContainer &container, PosReceiptDialogArgs args);
    ~PosReceiptDialog() override;

    const PosReceiptDialogModel &model() const { return m_model; }
    // The snack bar text once a request gave a result.
    const std::optional<QString> &resultMessage() const { return m_resultMessage; }

    QLineEdit *emailField() const { return m_email; }
    QLineEdit *phoneField() const { return m_phone; }
    QToolButton *countryButton() const { return m_countryButton; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *sendButton() const { return m_send; }
    QLabel *errorLabel() const { return m_error; }
    // Visible texts, for the opener's tests.
    QStringList shownNotes() const;

    // As pressing "Send receipt".
    void send();
    // Not while a request runs.
    void reject() override;

private:
    QCoro::Task<> load();
    QCoro::Task<> runSend(QString recipient);
    void refresh();
    void openCountryChooser();

    ProviderContainer &m_container;
    PosReceiptDialogModel m_model;
    std::optional<QString> m_resultMessage;
    bool m_online = false;
    Subscription m_onlineSubscription;
    TaskScope m_tasks;

    QLabel *m_title = nullptr;
    QLineEdit *m_email = nullptr;
    QWidget *m_phoneRow = nullptr;
    QToolButton *m_countryButton = nullptr;
    QLineEdit *m_phone = nullptr;
    QLabel *m_phoneError = nullptr;
    QLabel *m_note = nullptr;
    QLabel *m_waiting = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_submitted = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_send = nullptr;
};

} // namespace kelvra
