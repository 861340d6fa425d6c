#pragma once
// Settles what an overpaid order owes its customer: back to the original payments or as
// store credit. The dialog commits itself through `onSettle` under one idempotency key made
// when it opens (or taken from an attempt the server already knows of) and kept whatever
// happens, so a commit whose outcome is unknown is retried, never started again.
//
//   showExcessPaymentSettlement(parent, preview, currencyCode, onSettle)
//     the settlement record `onSettle` answered, or none when the user cancelled.
//   settleOrderRefundDue(caller, container, order)
//     the whole action: the preview, the dialog, then the order's reload and a message.
//
// Once a commit has been tried the method is locked and the only way on is "Retry
// settlement". While that outcome is unknown (a time-out, no answer, a 5xx) the dialog
// cannot be left; after a definite refusal "Cancel" frees it again, nothing having been
// recorded.

#include "data/models/excess_settlement_model.h"
#include "data/models/order_model.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/action_runner.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace kelvra {

class ProgressRing;
class ProviderContainer;

class ExcessPaymentSettlementDialog : public QDialog {
    Q_OBJECT
public:
    // (method, idempotency key) -> the server's settlement record.
    using SettleCall = std::function<QCoro::Task<ExcessSettlementRecord>(QString, QString)>;

    // An attempt the preview names as pending is taken over: its key, its method, locked.
    ExcessPaymentSettlementDialog(ExcessSettlementPreview preview, QString currencyCode,
                                  SettleCall onSettle, QWidget *parent = nullptr);

    const QString &idempotencyKey() const { return m_idempotencyKey; }
    const std::optional<QString> &selectedMethod() const { return m_selectedMethod; }
    bool isSubmitting() const { return m_submitting; }
    bool hasAttempted() const { return m_attempted; }
    // The record the dialog closed with.
    const std::optional<ExcessSettlementRecord> &record() const { return m_record; }

    void selectMethod(const QString &method);

    QLabel *amountLabel() const { return m_amount; }
    QRadioButton *originalPaymentOption() const { return m_original; }
    QRadioButton *storeCreditOption() const { return m_storeCredit; }
    QStringList allocationTexts() const;
    QLabel *manualStepNote() const { return m_manualNote; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }

    // Refused while a commit runs or while its outcome is unknown.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QCoro::Task<> submit();
    bool mayLeave() const;
    void refresh();

    ExcessSettlementPreview m_preview;
    QString m_currencyCode;
    SettleCall m_onSettle;
    QString m_idempotencyKey;
    std::optional<QString> m_selectedMethod;
    std::optional<QString> m_errorText;
    bool m_submitting = false;
    bool m_attempted = false;
    // The last commit was refused for certain: nothing was recorded, leaving is safe.
    bool m_refused = false;
    std::optional<ExcessSettlementRecord> m_record;

    QLabel *m_amount = nullptr;
    QRadioButton *m_original = nullptr;
    QRadioButton *m_storeCredit = nullptr;
    QWidget *m_originalCard = nullptr;
    QWidget *m_storeCreditCard = nullptr;
    QList<QLabel *> m_allocations;
    QLabel *m_manualNote = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
    ProgressRing *m_ring = nullptr;
    TaskScope m_tasks;
};

QCoro::Task<std::optional<ExcessSettlementRecord>>
showExcessPaymentSettlement(QWidget *parent, ExcessSettlementPreview preview, QString currencyCode,
                            ExcessPaymentSettlementDialog::SettleCall onSettle);

// True when a settlement was recorded. A failing preview shows "Unable to settle refund: "
// and the error, and opens nothing.
// `busy`, when given, is held while the preview is asked for and let go before the dialog.
QCoro::Task<bool> settleOrderRefundDue(QWidget *caller, ProviderContainer &container,
                                       OrderModel order,
                                       std::optional<ActionRunner::Hold> busy = std::nullopt);

} // namespace kelvra
