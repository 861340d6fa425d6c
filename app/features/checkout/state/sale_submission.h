#pragma once
// The checkout's way out: one guarded submission turns the CheckoutModel into a sale, either
// an order created on the server or a sale recorded on the device, then builds the receipt,
// empties the cart, shows the outcome and prints the receipt without holding the till.
//
// How the payment screen uses it:
//   CheckoutModel model;                       // bound with bindCheckoutModel
//   SaleSubmission submission(container, model, ui);   // ui: a SaleSubmissionUi
//   complete (simple mode) -> submission.startSimplePayment();
//   complete (split mode, or credits alone cover the sale) -> submission.startPayment();
//   Enter -> model.handleKey(...) says which of the two to start.
// Everything it refuses or fails with ends in model.errorMessage() (the banner); the cart,
// the legs and the credits stay for a retry. The screen owns model, ui and submission and
// destroys the submission first; a submission still running then stops at its next wait.
//
// One request id per sale: made at the first Complete that reaches the server or the
// device, kept with the cart (and saved with it) before any request leaves, sent as
// "Idempotency-Key" on every retry of that same sale, and used as the local id when a retry
// is recorded offline, so the sale is never recorded twice, even when the till restarts with
// the cart of a sale the server already holds. It is dropped after a recorded sale, after the
// server's refusal, and whenever the cart or the tenders differ from the attempt's.

#include "services/printing/receipt_data.h"
#include "foundation/utils/async/task_scope.h"
#include "data/models/checkout_credit_models.h"
#include "data/models/split_payment_model.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace kelvra {

class CheckoutModel;
class ProviderContainer;

// Shown when a sale's request may have reached the server (no answer, time-out, 408, 5xx).
extern const QString kSaleUncertainOutcomeMessage;

// The banner text of a failed submission: the first of the checkout's twelve rules that
// applies (application errors by their message, transport errors by what they carry, then
// the text form: 401, 422, server errors, connection, timeout, the rest).
QString saleErrorMessage(std::exception_ptr failure);

enum class SaleNoticeTone { guidance, failure, success };

// What the transfer wait gives back: closed without a choice, a captured transfer chosen, or
// "continue without a match".
struct TransferAwaitResult {
    enum class Kind { dismissed, matched, manual };
    Kind kind = Kind::manual;
    std::optional<IncomingTransferModel> transfer = std::nullopt;
};

// What the outcome dialog shows of a recorded sale.
struct SaleOutcome {
    QString orderId;        // the server's id, or the local id offline
    QString orderNumber;    // "#1003", or "OFF-123456"
    qint64 changeCents = 0; // cash given back
    bool isOffline = false;
    bool isPending = false;
    // The transfer legs' total (none without a transfer leg); offers the proof upload online.
    std::optional<double> transferTotal = std::nullopt;
    std::optional<ReceiptData> receipt = std::nullopt;
    QString currency;
};

// What the submission asks of the screen. Every call may outlive the screen; the
// submission asks isShown() after each wait before it touches anything.
class SaleSubmissionUi {
public:
    virtual ~SaleSubmissionUi() = default;
    // The checkout is still on screen.
    virtual bool isShown() const = 0;
    // The "Open Session Required" dialog; true when the cashier chose "Open Session".
    virtual QCoro::Task<bool> confirmOpenSession() = 0;
    // Leaves the checkout for another page ("/session/open").
    virtual void openRoute(QString location) = 0;
    // Waits for a captured bank transfer of `amount`. Until transfer capture exists the
    // answer is "continue without a match".
    virtual QCoro::Task<TransferAwaitResult> awaitTransfer(QString currency, double amount);
    // Attaches a chosen transfer to the new order without recording a second payment.
    virtual QCoro::Task<> matchTransfer(QString orderId, QString transferId);
    // The outcome dialog; completes when it closes ("Done / New sale").
    virtual QCoro::Task<> showOutcome(SaleOutcome outcome) = 0;
    // A 4-second notice.
    virtual void showNotice(QString text, SaleNoticeTone tone) = 0;
};

class SaleSubmission {
public:
    // `container` and `model` outlive the submission.
    SaleSubmission(ProviderContainer &container, CheckoutModel &model,
                   std::shared_ptr<SaleSubmissionUi> ui);
    ~SaleSubmission();
    SaleSubmission(const SaleSubmission &) = delete;
    SaleSubmission &operator=(const SaleSubmission &) = delete;

    // Start without waiting, in this submission's scope (the screen's buttons and keys).
    void startSimplePayment();
    void startPayment();

    // A one-tender sale: the tender becomes the only leg, then processPayment.
    QCoro::Task<> processSimplePayment();
    // The guarded submission of the legs and credits held.
    QCoro::Task<> processPayment();
    // False when cash would be taken without an open till session (the banner and the
    // dialog say so).
    QCoro::Task<bool> ensureOpenSessionForCashTender(bool includeSelectedMethod = false);
    // False when a credit sale is not allowed (the banner says why).
    QCoro::Task<bool> validateCreditSaleEligibility();

    bool hasTransferPayment() const;
    std::optional<double> transferPaymentTotal() const;

    // The request id of the sale being retried; none after a recorded sale.
    std::optional<QString> pendingRequestId() const;
    // Pre-checks and submission, dialogs included.
    bool isSubmitting() const;
    TaskScope &tasks() { return m_tasks; }

private:
    struct Attempt;
    struct Sale;

    bool stillShown() const;
    void showBanner(const QString &text);
    void setDisplayMode(const QString &mode);
    QString currency() const;
    QCoro::Task<> processOnlinePayment(std::shared_ptr<Sale> sale);
    QCoro::Task<> processOfflinePayment(std::shared_ptr<Sale> sale);
    QCoro::Task<> finishRecordedSale(std::shared_ptr<Sale> sale, SaleOutcome outcome);
    // The kept id when the sale is the attempt's, else a new one kept with the cart first.
    QCoro::Task<QString> keepRequestIdFor(std::shared_ptr<Sale> sale);

    ProviderContainer &m_container;
    CheckoutModel &m_model;
    std::shared_ptr<SaleSubmissionUi> m_ui;
    bool m_submitting = false;
    TaskScope m_tasks;
};

// After a recorded sale, detached from it: waits for the printer settings and the store's
// receipt settings, then prints on the receipt printer when the device switch, the store's
// "auto_print" and a configured printer all hold. Failures become "Sale saved, but" notices
// through `ui` while it is shown; nothing here undoes or repeats the sale.
QCoro::Task<> autoPrintSaleReceipt(ProviderContainer &container, ReceiptData receipt,
                                   std::weak_ptr<SaleSubmissionUi> ui);

} // namespace kelvra
