#pragma once
// Insurance cover at checkout without its widgets: the switch, the insured customer, the
// payer and member reference (typed, from a listed payer or from a saved policy), the
// expected cover, its check in a fixed order, and saving a customer policy (with a manager's
// approval for staff who may not write customers). The model's sections hold the entries;
// the submission builds the order's "insurance" member from them.
//
// The choice lists mix server records with one fixed entry each; the reserved values below
// stand for those entries and never reach the model or the server.

#include "data/models/customer_insurance_policy_model.h"
#include "data/models/customer_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

namespace kelvra {

class CheckoutModel;
class ProviderContainer;

inline const QString kInsuranceOtherPayerValue = QStringLiteral("__other__");
inline const QString kInsuranceManualPolicyValue = QStringLiteral("__manual_policy__");

// The first failing rule's message, or none: a customer, a member reference, a payer name,
// then a cover above 0 and not above the order total with tip (in cents). None while off.
std::optional<QString> checkoutInsuranceValidation(const CheckoutModel &model, bool hasCustomer);

struct InsuranceChoice {
    QString value;
    QString label;
    bool operator==(const InsuranceChoice &) const = default;
};

struct InsuranceSectionView {
    bool available = false;      // the store's settings enable insurance
    bool enabled = false;        // the switch
    bool controlsEnabled = true; // customer and policy buttons; off while a sale runs
    bool hasCustomer = false;
    QString customerInitial;
    QString customerName;
    // Saved policies (with a customer only), "Enter details manually" last.
    QList<InsuranceChoice> policyChoices;
    QString policyValue;
    bool policyChosen = false;
    bool policiesFailed = false;
    // Without a chosen policy: the payers, "Other" last.
    QList<InsuranceChoice> payerChoices;
    QString payerValue;
    bool payersFailed = false;
    // With a chosen policy: "Member <reference>" and "<relationship> · <subscriber>".
    QString memberTitle;
    QString memberSubtitle;
    QString balanceLine;
    std::optional<QString> message;
};

// What the flows need of the screen; every call may come after the screen went away.
struct InsuranceCheckoutUi {
    std::function<bool()> isShown;
    // The customer search; it sets or clears the cart's customer itself.
    std::function<QCoro::Task<std::optional<CustomerModel>>()> searchCustomer;
    // The policy dialog: the body to send, or none when cancelled.
    std::function<QCoro::Task<std::optional<Json>>(
        QList<InsurancePayerRecord> payers, std::optional<QString> preferredPayerId,
        std::optional<CustomerInsurancePolicyRecord> existing)>
        editPolicy;
    // The manager's approval: the elevated token, or none when cancelled.
    std::function<QCoro::Task<std::optional<QString>>()> stepUp;
    // A 4-second notice.
    std::function<void(QString)> notice;
};

class CheckoutInsurance {
public:
    // Installs the check into the model until the controller goes. `container` and `model`
    // outlive it.
    CheckoutInsurance(ProviderContainer &container, CheckoutModel &model, InsuranceCheckoutUi ui);
    ~CheckoutInsurance();

    // Told when the settings, payers or policies load or the cart's customer changes.
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

    InsuranceSectionView view() const;
    QList<InsurancePayerRecord> payers() const;
    QList<CustomerInsurancePolicyRecord> policies() const;
    // The chosen saved policy while it is the current customer's and still listed.
    std::optional<CustomerInsurancePolicyRecord> chosenPolicy() const;

    // Turning on fills an empty cover with the order total with tip.
    void setEnabled(bool on);
    void setCoverageText(const QString &text);
    void setPayerName(const QString &text);
    void setMemberReference(const QString &text);
    void choosePayer(const QString &value);
    void choosePolicy(const QString &value);

    // The customer search; a changed customer drops the policy and payer choice and both
    // texts, never the cover.
    QCoro::Task<std::optional<CustomerModel>> selectInsuranceCustomer();
    // Creates (no `existing`) or corrects a policy of `customer`, then chooses it.
    QCoro::Task<> saveCustomerPolicy(CustomerModel customer,
                                     std::optional<CustomerInsurancePolicyRecord> existing,
                                     QList<InsurancePayerRecord> payers);
    // The section's add / edit button: the current customer and chosen policy.
    QCoro::Task<> saveFromSection();

    TaskScope &tasks() { return m_tasks; }

private:
    void follow();
    void clearChoice();
    void takePolicy(const CustomerInsurancePolicyRecord &policy, const QString &customerId);
    bool shown(const TaskScope::Token &token) const;
    void notifyChanged();
    std::optional<QString> customerId() const;

    ProviderContainer &m_container;
    CheckoutModel &m_model;
    InsuranceCheckoutUi m_ui;
    std::function<void()> m_onChanged;
    std::vector<Subscription> m_base;
    std::optional<Subscription> m_payers;
    std::optional<Subscription> m_policies;
    std::optional<QString> m_watchedCustomer;
    TaskScope m_tasks;
};

} // namespace kelvra
