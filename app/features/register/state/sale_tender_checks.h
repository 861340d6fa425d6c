#pragma once
// What the tenders of a sale must satisfy before it is submitted: cash only with an open till
// session, credit only for a customer with enough available credit, and the store's required
// order fields filled. Each check that fails says why in the checkout's banner.

#include "data/models/checkout_credit_models.h"
#include "data/models/split_payment_model.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class CheckoutModel;
class ProviderContainer;
class SaleSubmissionUi;

class SaleTenderChecks {
public:
    // `container`, `model` and `scope` (the submission's, whose token ends every wait) outlive
    // the checks.
    SaleTenderChecks(ProviderContainer &container, CheckoutModel &model,
                     std::shared_ptr<SaleSubmissionUi> ui, const TaskScope &scope);

    // False when cash would be taken without an open till session (the banner and the
    // dialog say so). A pending sale takes no cash.
    QCoro::Task<bool> ensureOpenSessionForCashTender(bool includeSelectedMethod);
    // False when a credit sale is not allowed (the banner says why); keeps the loaded credit
    // summary in the checkout.
    QCoro::Task<bool> validateCreditSaleEligibility();
    // False while a required order field is empty.
    bool requiredOrderFieldsFilled();

private:
    bool stillShown() const;

    ProviderContainer &m_container;
    CheckoutModel &m_model;
    std::shared_ptr<SaleSubmissionUi> m_ui;
    const TaskScope &m_scope;
};

bool hasTransferLeg(const SplitPaymentState &payments);
// The bank transfer legs' total; none without one.
std::optional<Money> transferLegsTotal(const SplitPaymentState &payments);

// The reference of a transfer leg matched to a captured transfer: its bank, sender and (when
// it differs from the leg) received amount, joined by " · ".
QString saleTransferReference(const IncomingTransferModel &transfer, qint64 legCents);

} // namespace kelvra
