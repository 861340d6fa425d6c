#pragma once
// The bank-transfer receipts attached to one order: a short order summary, then each proof
// with its status and transfer details. Anyone may open a proof's file (https links only);
// holders of "orders:payment_proof" upload, holders of "orders:write" approve (optionally
// marking the order paid), reject with a reason, or delete a pending proof. A proof's buttons
// are disabled while a call on it runs, so a second press sends nothing.

#include "data/models/payment_proof_model.h"
#include "features/orders/state/payment_proofs_provider.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kelvra {

class OrderSheetShell;
class ProviderContainer;

// One proof: its file's kind, name and status, the details it carries and its buttons.
class PaymentProofCard : public QFrame {
    Q_OBJECT
public:
    PaymentProofCard(const PaymentProofModel &proof, bool canReview, bool busy,
                     QWidget *parent = nullptr);

    const QString &proofId() const { return m_id; }
    QLabel *statusChip() const { return m_status; }
    // Null when the card shows no such button.
    QPushButton *viewButton() const { return m_view; }
    QPushButton *approveButton() const { return m_approve; }
    QPushButton *rejectButton() const { return m_reject; }
    QPushButton *deleteButton() const { return m_delete; }

Q_SIGNALS:
    void viewRequested();
    void approveRequested();
    void rejectRequested();
    void deleteRequested();

private:
    QString m_id;
    QLabel *m_status = nullptr;
    QPushButton *m_view = nullptr;
    QPushButton *m_approve = nullptr;
    QPushButton *m_reject = nullptr;
    QPushButton *m_delete = nullptr;
};

// "Upload Payment Proof": the receipt file, transfer details and date.
class UploadProofDialog : public QDialog {
    Q_OBJECT
public:
    // `now` bounds the transfer date: a year back at most, never later than today.
    UploadProofDialog(QDateTime now, QWidget *parent = nullptr);

    QPushButton *fileButton() const { return m_fileButton; }
    QPushButton *pickDateButton() const { return m_pickDate; }
    QPushButton *uploadButton() const { return m_upload; }
    QLineEdit *referenceField() const { return m_reference; }
    QLineEdit *bankAccountField() const { return m_bankAccount; }
    QLineEdit *amountField() const { return m_amount; }
    QPlainTextEdit *notesField() const { return m_notes; }
    // What the dialog answers when confirmed.
    PaymentProofUploadForm result() const;

    QCoro::Task<> pickFile();
    QCoro::Task<> pickDate();

private:
    void refresh();

    QDateTime m_now;
    TaskScope m_tasks;
    std::optional<QString> m_filePath;
    QString m_fileName;
    std::optional<QDate> m_transferDate;
    QPushButton *m_fileButton = nullptr;
    QLineEdit *m_reference = nullptr;
    QLineEdit *m_bankAccount = nullptr;
    QLineEdit *m_amount = nullptr;
    QLabel *m_dateLabel = nullptr;
    QPushButton *m_pickDate = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QPushButton *m_upload = nullptr;
};

class PaymentProofsScreen : public QWidget {
    Q_OBJECT
public:
    PaymentProofsScreen(ProviderContainer &container, QString orderId, QWidget *parent = nullptr);
    ~PaymentProofsScreen() override;

    void setCloseHandler(std::function<void()> close) { m_close = std::move(close); }

    OrderSheetShell *shell() const { return m_shell; }
    QToolButton *refreshButton() const { return m_refresh; }
    QPushButton *uploadButton() const { return m_upload; }
    QList<PaymentProofCard *> cards() const;
    // Null while the order has not loaded.
    QWidget *summaryCard() const;

    // The actions behind the buttons; each task ends with its action.
    QCoro::Task<> viewProof(QString proofId);
    QCoro::Task<> approveProof(QString proofId);
    QCoro::Task<> rejectProof(QString proofId);
    QCoro::Task<> deleteProof(QString proofId);
    QCoro::Task<> uploadProof();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    QWidget *buildSummary(const OrderModel &order);
    QWidget *buildBody();
    void placeUpload();
    std::optional<PaymentProofModel> proof(const QString &proofId) const;
    void reloadProofs();
    // A proof's call: its buttons are disabled until `call` ends. True when it went through.
    QCoro::Task<bool> runOnProof(QString proofId, QString failureLabel, QString success,
                                 QCoro::Task<> call);

    ProviderContainer &m_container;
    QString m_orderId;
    QString m_currency;
    std::function<void()> m_close;
    TaskScope m_tasks;
    Subscription m_proofs;
    Subscription m_order;
    Subscription m_auth;
    QSet<QString> m_busy;
    bool m_uploading = false;

    OrderSheetShell *m_shell = nullptr;
    QToolButton *m_refresh = nullptr;
    QPushButton *m_upload = nullptr;
};

// Opens the payment proofs of the order in a sheet over `caller`'s window; ends when the
// sheet closes.
QCoro::Task<> showPaymentProofsSheet(QWidget *caller, ProviderContainer &container,
                                     QString orderId);

} // namespace kelvra
