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
//
// The submission keeps the order of the steps and the request id; the steps are its pieces:
// SaleTenderChecks (cash needs a session, credit needs credit, required fields), SaleSnapshot
// (what is read once), sale_road (online or offline, and each road's recording),
// sale_order_request (both request bodies), sale_receipt (the receipt and its printing) and
// sale_outcome (the outcome dialog, the banner).

#include "features/register/state/sale_outcome.h"
#include "features/register/state/sale_submission_ui.h"
#include "features/register/state/sale_tender_checks.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class CheckoutModel;
class ProviderContainer;
struct SaleSnapshot;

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
    std::optional<Money> transferPaymentTotal() const;

    // The request id of the sale being retried; none after a recorded sale.
    std::optional<QString> pendingRequestId() const;
    // Pre-checks and submission, dialogs included.
    bool isSubmitting() const;
    TaskScope &tasks() { return m_tasks; }

private:
    struct Attempt;

    bool stillShown() const;
    void showBanner(const QString &text);
    QCoro::Task<> processOnlinePayment(std::shared_ptr<SaleSnapshot> sale);
    QCoro::Task<> processOfflinePayment(std::shared_ptr<SaleSnapshot> sale);
    // The kept id when the sale is the attempt's, else a new one kept with the cart first.
    QCoro::Task<QString> keepRequestIdFor(std::shared_ptr<SaleSnapshot> sale);

    ProviderContainer &m_container;
    CheckoutModel &m_model;
    std::shared_ptr<SaleSubmissionUi> m_ui;
    bool m_submitting = false;
    TaskScope m_tasks;
    SaleTenderChecks m_checks;
};

} // namespace kelvra
