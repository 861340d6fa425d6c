#pragma once
// Records a payment received from the insurer of an order's claim; the order sheet and the
// insurance report open it. The dialog sends the payment itself, under one Idempotency-Key
// made when it opens (an opener that still holds an unanswered send of the same payment sends
// that one's key instead): a time-out, no answer or a 5xx locks the amount and reference and offers
// only "Retry" with the same key and body (Cancel and Escape refused) until the server answers for
// certain; a definite refusal frees the form again under a new key.

#include "data/models/money.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

struct InsurerPaymentRequest {
    QString claimId;
    QString orderId;
    QString orderLabel;   // the order's display number, "Order #1042" or "#1042"
    QString currencyCode; // put before the amount field
    Money outstanding;
    // What a failed send reads as before the reason.
    QString failurePrefix = QStringLiteral("Could not record insurer payment: ");
};

class InsurerPaymentDialog : public QDialog {
    Q_OBJECT
public:
    // (amount, reference as typed, idempotency key) -> the recorded payment.
    using RecordCall = std::function<QCoro::Task<Json>(Money, QString, QString)>;

    InsurerPaymentDialog(InsurerPaymentRequest request, RecordCall onRecord,
                         QWidget *parent = nullptr);

    const QString &idempotencyKey() const { return m_idempotencyKey; }
    bool isRecording() const { return m_recording; }
    // A send whose outcome is unknown: only the same send again.
    bool isLocked() const { return m_locked; }

    QLineEdit *amountField() const { return m_amount; }
    QLineEdit *referenceField() const { return m_reference; }
    QLabel *amountError() const { return m_amountError; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *recordButton() const { return m_record; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QCoro::Task<> record();
    void refresh();

    InsurerPaymentRequest m_request;
    RecordCall m_onRecord;
    QString m_idempotencyKey;
    bool m_recording = false;
    bool m_locked = false;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_reference = nullptr;
    QLabel *m_amountError = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_record = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
