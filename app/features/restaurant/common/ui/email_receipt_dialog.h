#pragma once
// Asks for the address a restaurant receipt or check is e-mailed to; the caller's send action
// does the sending. Closes accepted after a send that worked; while one runs nothing closes it.

#include "features/restaurant/common/state/email_receipt_form.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class EmailRestaurantReceiptDialog : public QDialog {
    Q_OBJECT
public:
    // Completes when the document was sent; throws when it was not.
    using SendAction = std::function<QCoro::Task<>(QString address)>;

    EmailRestaurantReceiptDialog(QWidget *parent, SendAction sendAction,
                                 std::optional<QString> initialAddress, QString documentWord);
    ~EmailRestaurantReceiptDialog() override;

    const EmailRestaurantReceiptForm &form() const { return m_form; }
    QLineEdit *addressField() const { return m_address; }
    QLabel *fieldError() const { return m_fieldError; }
    QLabel *failureLabel() const { return m_failure; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *sendButton() const { return m_send; }

    void send();
    void reject() override;

private:
    QCoro::Task<> runSend(QString address);
    void refresh();

    SendAction m_sendAction;
    EmailRestaurantReceiptForm m_form;
    TaskScope m_tasks;
    QLineEdit *m_address = nullptr;
    QLabel *m_fieldError = nullptr;
    QLabel *m_failure = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_send = nullptr;
};

// True once the document was sent; false when cancelled.
QCoro::Task<bool>
showEmailRestaurantReceiptDialog(QWidget *parent,
                                 EmailRestaurantReceiptDialog::SendAction sendAction,
                                 std::optional<QString> initialAddress, QString documentWord);

} // namespace kelvra
