#pragma once
// The checkout's customer credit without widgets: the credit account of the cart's customer
// (loaded into the model's section fields), who may record a repayment, the repayment form's
// check and the repayment itself.
//
// Recording a repayment is a write of money: only administrators and staff whose permissions
// hold "customers:write" may start it (the server checks the same right). The repository
// sends it with one Idempotency-Key and repeats it once, with that key, on a time-out, a lost
// connection or a 502/503/504.

#include "data/repositories/customer_credit.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <array>
#include <optional>

namespace kelvra {

class AuthState;
class CheckoutModel;
class ProviderContainer;

enum class CreditRepaymentStatus {
    recorded,
    failed,  // `message` says why
    refused, // no right, or no customer: nothing was sent
    gone,    // the checkout went away meanwhile
};
struct CreditRepaymentOutcome {
    CreditRepaymentStatus status = CreditRepaymentStatus::refused;
    QString message;
};

class CheckoutCreditActions {
public:
    CheckoutCreditActions(ProviderContainer &container, CheckoutModel &model);
    // Nothing started here touches the model afterwards.
    void end() { m_scope.end(); }

    // The section's button: the right held and something used on the account shown.
    bool canRecordRepayment() const;

    // Loads the summary of the cart's customer into the model. An answer overtaken by a later
    // load or by a change of customer is dropped.
    QCoro::Task<void> refreshSummary();
    // The summary is not reloaded here; the section does it after its notice.
    QCoro::Task<CreditRepaymentOutcome> recordRepayment(CreditRepaymentFormData form);

private:
    ProviderContainer &m_container;
    CheckoutModel &m_model;
    TaskScope m_scope;
    quint64 m_loads = 0;
};

} // namespace kelvra
