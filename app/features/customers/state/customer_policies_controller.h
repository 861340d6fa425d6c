#pragma once
// A customer's insurance policies without their widgets: the row texts, who must be approved
// by a manager first, and adding or editing one policy (payers, dialog, approval, the write,
// then both policy lists of the customer read again). The panel owns one per customer.
//
// A policy create carries one Idempotency-Key made when the dialog is confirmed; an uncertain
// outcome offers to send that same save again under the same key and token.

#include "data/models/customer_insurance_policy_model.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace kelvra {

class AuthState;
class ProviderContainer;

// The row's title: the payer's name, "Payer" without one.
QString customerPolicyTitle(const CustomerInsurancePolicyRecord &policy);
// "Member <ref> · <subscriber> · <relationship> · Starts <d> · Ends <d> · Inactive", each part
// only where it applies.
QString customerPolicySubtitle(const CustomerInsurancePolicyRecord &policy);
// Administrators and holders of "customers:write" (or its elevated form) save without one.
bool customerPolicySaveNeedsStepUp(const AuthState &auth);

// What the flow needs of the screen; every call may come after the screen went away.
struct CustomerPoliciesUi {
    // The policy dialog: the body to send, or none when cancelled.
    std::function<QCoro::Task<std::optional<Json>>(
        QList<InsurancePayerRecord> payers, std::optional<QString> initialPayerId,
        std::optional<CustomerInsurancePolicyRecord> policy)>
        editPolicy;
    // The manager's approval for "customers:write": the token, or none when cancelled.
    std::function<QCoro::Task<std::optional<QString>>()> stepUp;
    // A snack bar shown for `duration`; with `retry`, a "Retry" action that calls it.
    std::function<void(QString text, std::chrono::milliseconds duration,
                       std::function<void()> retry)>
        notice;
};

class CustomerPoliciesController {
public:
    CustomerPoliciesController(ProviderContainer &container, QString customerId,
                               CustomerPoliciesUi ui);
    ~CustomerPoliciesController();
    CustomerPoliciesController(const CustomerPoliciesController &) = delete;
    CustomerPoliciesController &operator=(const CustomerPoliciesController &) = delete;

    const QString &customerId() const { return m_customerId; }
    // True while a policy is written; the add and edit actions wait for it.
    bool isSaving() const { return m_saving; }
    // Called whenever saving turns on or off.
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

    // Adds a policy (none) or edits the given one. Ends silently on a cancel or a failed
    // payer fetch; tells the user when there is no active payer or the write fails.
    QCoro::Task<> editPolicy(std::optional<CustomerInsurancePolicyRecord> policy);

    // Asks the server again for the settings, or for this customer's policies.
    void reloadSettings();
    void reloadPolicies();

    TaskScope &tasks() { return m_tasks; }

private:
    struct PendingPolicySave {
        std::optional<QString> policyId; // none: a create
        Json body;
        std::optional<QString> token;
        QString idempotencyKey;
    };

    QCoro::Task<> write(PendingPolicySave save);
    void setSaving(bool saving);
    void notify(QString text, std::chrono::milliseconds duration, std::function<void()> retry = {});

    ProviderContainer &m_container;
    QString m_customerId;
    CustomerPoliciesUi m_ui;
    bool m_saving = false;
    std::function<void()> m_onChanged;
    TaskScope m_tasks;
};

} // namespace kelvra
