#include "features/customers/state/customer_policies_controller.h"

#include "data/api/uncertain_outcome.h"
#include "data/repositories/insurance_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "session/session_context.h"

#include <QtCore/QStringList>

#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The member's text; none when it is empty.
std::optional<QString> customerPolicyText(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

constexpr std::chrono::milliseconds kCustomerPolicyNoticeTime{4000};

} // namespace

QString customerPolicyTitle(const CustomerInsurancePolicyRecord &policy)
{
    return customerPolicyText(policy.payerName).value_or(u"Payer"_s);
}

QString customerPolicySubtitle(const CustomerInsurancePolicyRecord &policy)
{
    QStringList parts;
    parts << u"Member "_s + policy.memberReference;
    if (const std::optional<QString> subscriber = customerPolicyText(policy.subscriberName))
        parts << *subscriber;
    parts << customerPolicyText(policy.relationship).value_or(u"self"_s);
    if (const std::optional<QString> starts = customerPolicyText(policy.coverageStartsOn))
        parts << u"Starts "_s + *starts;
    if (const std::optional<QString> ends = customerPolicyText(policy.coverageEndsOn))
        parts << u"Ends "_s + *ends;
    if (policy.isActive != true)
        parts << u"Inactive"_s;
    return parts.join(u" \u00b7 "_s);
}

bool customerPolicySaveNeedsStepUp(const AuthState &auth)
{
    return !(auth.isAdmin() || auth.hasPermission(u"customers:write"_s) ||
             auth.hasPermission(u"customers:write:elevated"_s));
}

CustomerPoliciesController::CustomerPoliciesController(ProviderContainer &container,
                                                       QString customerId, CustomerPoliciesUi ui)
    : m_container(container)
    , m_customerId(std::move(customerId))
    , m_ui(std::move(ui))
{}

CustomerPoliciesController::~CustomerPoliciesController()
{
    m_tasks.end();
}

void CustomerPoliciesController::reloadSettings()
{
    m_container.invalidate(insuranceSettingsProvider);
}

void CustomerPoliciesController::reloadPolicies()
{
    m_container.invalidate(customerInsurancePoliciesAdminProvider(m_customerId));
}

void CustomerPoliciesController::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    if (m_onChanged)
        m_onChanged();
}

void CustomerPoliciesController::notify(QString text, std::chrono::milliseconds duration,
                                        std::function<void()> retry)
{
    if (m_ui.notice)
        m_ui.notice(std::move(text), duration, std::move(retry));
}

QCoro::Task<>
CustomerPoliciesController::editPolicy(std::optional<CustomerInsurancePolicyRecord> policy)
{
    if (m_saving)
        co_return;
    const TaskScope::Token token = m_tasks.token();
    auto repository = m_container.read(insuranceRepositoryProvider);
    QList<InsurancePayerRecord> payers;
    try {
        auto fetching = repository->getPayers(false);
        payers = InsurancePayerRecord::listOf(co_await std::move(fetching));
    } catch (...) {
        // The action ends before the dialog; the panel shows nothing for it.
        co_return;
    }
    if (!token)
        co_return;
    if (payers.isEmpty()) {
        notify(u"Add an insurance payer in Settings first."_s, kCustomerPolicyNoticeTime);
        co_return;
    }
    if (!m_ui.editPolicy)
        co_return;
    std::optional<QString> initialPayerId;
    if (policy)
        initialPayerId = policy->payerId;
    auto editing = m_ui.editPolicy(std::move(payers), std::move(initialPayerId), policy);
    std::optional<Json> body = co_await std::move(editing);
    if (!body || !token)
        co_return;

    std::optional<QString> elevated;
    if (customerPolicySaveNeedsStepUp(m_container.read(sessionContextProvider))) {
        if (!m_ui.stepUp)
            co_return;
        auto approving = m_ui.stepUp();
        elevated = co_await std::move(approving);
        if (!elevated || !token)
            co_return;
    }
    PendingPolicySave save;
    if (policy)
        save.policyId = policy->id;
    save.body = std::move(*body);
    save.token = std::move(elevated);
    save.idempotencyKey = newIdempotencyKey();
    auto writing = write(std::move(save));
    co_await std::move(writing);
}

QCoro::Task<> CustomerPoliciesController::write(PendingPolicySave save)
{
    if (m_saving)
        co_return;
    const TaskScope::Token token = m_tasks.token();
    setSaving(true);
    auto repository = m_container.read(insuranceRepositoryProvider);
    std::exception_ptr failure;
    try {
        if (save.policyId) {
            auto updating = repository->updateCustomerPolicy(m_customerId, *save.policyId,
                                                             save.body, save.token);
            co_await std::move(updating);
        } else {
            auto creating = repository->createCustomerPolicy(m_customerId, save.body, save.token,
                                                             save.idempotencyKey);
            co_await std::move(creating);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!token)
        co_return;
    if (failure) {
        std::function<void()> retry;
        // The save may have landed: the same request again, under the same key.
        if (isUncertainOutcome(failure)) {
            retry = [this, token, save] {
                if (token)
                    m_tasks.start(write(save), u"[Customers] policy save"_s);
            };
        }
        notify(u"Could not save policy: "_s + describe(failure), kCustomerPolicyNoticeTime,
               std::move(retry));
    } else {
        m_container.invalidate(customerInsurancePoliciesAdminProvider(m_customerId));
        m_container.invalidate(customerInsurancePoliciesProvider(m_customerId));
        notify(save.policyId ? u"Policy updated"_s : u"Policy added"_s, kCustomerPolicyNoticeTime);
    }
    setSaving(false);
}

} // namespace kelvra
