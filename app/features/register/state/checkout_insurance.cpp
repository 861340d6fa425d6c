#include "features/register/state/checkout_insurance.h"

#include "data/repositories/gift_card_repository.h"
#include "data/repositories/insurance_repository.h"
#include "features/cart/state/cart_provider.h"
#include "features/register/state/checkout_model.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/async_value.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "foundation/utils/text_utils.h"
#include "session/session_context.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

template<typename T> QList<T> insuranceListOf(const AsyncValue<QList<T>> &async)
{
    if (const QList<T> *list = async.valueOrNull())
        return *list;
    return {};
}

bool insuranceAvailable(const AsyncValue<InsuranceSettings> &settings)
{
    return settings.hasValue() && settings.value().enabled;
}

} // namespace

std::optional<QString> checkoutInsuranceValidation(const CheckoutModel &model, bool hasCustomer)
{
    const CheckoutModel::Sections &s = model.sections();
    if (!s.insuranceEnabled)
        return std::nullopt;
    if (!hasCustomer)
        return u"Select a customer for this insured order."_s;
    if (s.memberReference.trimmed().isEmpty())
        return u"Enter the customer member reference."_s;
    if (s.payerName.trimmed().isEmpty())
        return u"Choose a payer or enter an Other payer name."_s;
    // A third decimal is told as such: the cover is taken as typed, never rounded to a cent.
    const TypedDecimal typed = readTypedDecimal(s.coverageAmountText, typedMoneyRule());
    if (typed.refusal == TypedDecimalRefusal::tooManyDecimals)
        return typed.problem;
    const qint64 cover = model.insuranceCoverageCents();
    if (cover <= 0 || cover > model.orderTotalWithTipCents())
        return u"Enter coverage no greater than the order total."_s;
    return std::nullopt;
}

CheckoutInsurance::CheckoutInsurance(ProviderContainer &container, CheckoutModel &model,
                                     InsuranceCheckoutUi ui)
    : m_container(container)
    , m_model(model)
    , m_ui(std::move(ui))
{
    m_model.setInsuranceValidation(
        [this] { return checkoutInsuranceValidation(m_model, customerId().has_value()); });
    m_base.push_back(
        m_container.listen(insuranceSettingsProvider, [this](const auto *, const auto &) {
            follow();
            notifyChanged();
        }));
    m_base.push_back(m_container.listen(cartProvider, [this](const auto *, const auto &) {
        if (customerId() != m_watchedCustomer) {
            follow();
            notifyChanged();
        }
    }));
    follow();
}

CheckoutInsurance::~CheckoutInsurance()
{
    m_tasks.end();
    m_model.setInsuranceValidation({});
}

std::optional<QString> CheckoutInsurance::customerId() const
{
    const std::optional<CustomerModel> customer = m_container.read(cartProvider).customer();
    if (!customer)
        return std::nullopt;
    return customer->id();
}

void CheckoutInsurance::notifyChanged()
{
    if (m_onChanged)
        m_onChanged();
}

// The lists are watched only once the settings enable insurance, the policies only for the
// current customer; each goes when not watched.
void CheckoutInsurance::follow()
{
    const bool available = insuranceAvailable(m_container.read(insuranceSettingsProvider));
    if (!available) {
        m_payers.reset();
        m_policies.reset();
        m_watchedCustomer.reset();
        return;
    }
    if (!m_payers)
        m_payers = m_container.listen(insurancePayersProvider(false),
                                      [this](const auto *, const auto &) { notifyChanged(); });
    const std::optional<QString> customer = customerId();
    if (customer != m_watchedCustomer || (customer && !m_policies)) {
        m_policies.reset();
        m_watchedCustomer = customer;
        if (customer)
            m_policies =
                m_container.listen(customerInsurancePoliciesProvider(*customer),
                                   [this](const auto *, const auto &) { notifyChanged(); });
    }
}

QList<InsurancePayerRecord> CheckoutInsurance::payers() const
{
    if (!m_payers)
        return {};
    return InsurancePayerRecord::listOf(
        insuranceListOf(m_container.read(insurancePayersProvider(false))));
}

QList<CustomerInsurancePolicyRecord> CheckoutInsurance::policies() const
{
    const std::optional<QString> customer = customerId();
    if (!m_policies || !customer)
        return {};
    return insuranceListOf(m_container.read(customerInsurancePoliciesProvider(*customer)));
}

std::optional<CustomerInsurancePolicyRecord> CheckoutInsurance::chosenPolicy() const
{
    const CheckoutModel::Sections &s = m_model.sections();
    const std::optional<QString> customer = customerId();
    if (!s.insurancePolicyId || !customer || s.insurancePolicyCustomerId != customer)
        return std::nullopt;
    for (const CustomerInsurancePolicyRecord &policy : policies()) {
        if (policy.id == *s.insurancePolicyId)
            return policy;
    }
    return std::nullopt;
}

InsuranceSectionView CheckoutInsurance::view() const
{
    InsuranceSectionView view;
    view.available = insuranceAvailable(m_container.read(insuranceSettingsProvider));
    const CheckoutModel::Sections &s = m_model.sections();
    view.enabled = s.insuranceEnabled;
    view.controlsEnabled = !m_model.isProcessing();
    if (!view.available || !view.enabled)
        return view;

    const std::optional<CustomerModel> customer = m_container.read(cartProvider).customer();
    view.hasCustomer = customer.has_value();
    if (customer) {
        const QString name = customer->displayName().trimmed();
        view.customerName = name.isEmpty() ? u"Customer"_s : name;
        view.customerInitial = name.isEmpty() ? u"C"_s : name.left(1).toUpper();
        for (const CustomerInsurancePolicyRecord &policy : policies())
            view.policyChoices << InsuranceChoice{policy.id, policy.payerName + u" · "_s +
                                                                 policy.memberReference};
        view.policyChoices << InsuranceChoice{kInsuranceManualPolicyValue,
                                              u"Enter details manually"_s};
        view.policiesFailed =
            m_policies &&
            m_container.read(customerInsurancePoliciesProvider(customer->id())).hasError();
    }
    const std::optional<CustomerInsurancePolicyRecord> policy = chosenPolicy();
    view.policyChosen = policy.has_value();
    view.policyValue = policy ? *s.insurancePolicyId : kInsuranceManualPolicyValue;
    if (policy) {
        view.memberTitle = u"Member "_s + policy->memberReference;
        QString relationship = policy->relationship;
        if (relationship.isEmpty())
            relationship = u"self"_s;
        const QString &subscriber = policy->subscriberName;
        view.memberSubtitle =
            subscriber.isEmpty() ? relationship : relationship + u" · "_s + subscriber;
    } else {
        view.payerValue = kInsuranceOtherPayerValue;
        for (const InsurancePayerRecord &payer : payers()) {
            view.payerChoices << InsuranceChoice{payer.id, payer.name};
            if (s.insurancePayerId && payer.id == *s.insurancePayerId)
                view.payerValue = payer.id;
        }
        view.payerChoices << InsuranceChoice{kInsuranceOtherPayerValue, u"Other"_s};
        view.payersFailed = m_payers && m_container.read(insurancePayersProvider(false)).hasError();
    }
    const AuthState auth = m_container.read(sessionContextProvider);
    const QString currency = auth.selectedStore() && hasText(auth.selectedStore()->currency())
                                 ? *auth.selectedStore()->currency()
                                 : QString::fromLatin1(kDefaultCurrency);
    view.balanceLine = u"Customer balance after coverage and credits: "_s +
                       formatMoneyCents(m_model.amountDueAfterCreditsCents(), currency);
    view.message = m_model.insuranceValidationMessage();
    return view;
}

void CheckoutInsurance::setEnabled(bool on)
{
    const qint64 total = m_model.orderTotalWithTipCents();
    m_model.updateSections([on, total](CheckoutModel::Sections &s) {
        s.insuranceEnabled = on;
        if (on && s.coverageAmountText.isEmpty())
            s.coverageAmountText = formatAmountCents(total);
    });
}

void CheckoutInsurance::setCoverageText(const QString &text)
{
    m_model.updateSections([&text](CheckoutModel::Sections &s) { s.coverageAmountText = text; });
}

void CheckoutInsurance::setPayerName(const QString &text)
{
    m_model.updateSections([&text](CheckoutModel::Sections &s) { s.payerName = text; });
}

void CheckoutInsurance::setMemberReference(const QString &text)
{
    m_model.updateSections([&text](CheckoutModel::Sections &s) { s.memberReference = text; });
}

void CheckoutInsurance::choosePayer(const QString &value)
{
    if (value == kInsuranceOtherPayerValue) {
        m_model.updateSections([](CheckoutModel::Sections &s) {
            s.insurancePayerId.reset();
            s.payerName.clear();
        });
        return;
    }
    for (const InsurancePayerRecord &payer : payers()) {
        if (payer.id != value)
            continue;
        const QString name = payer.name;
        m_model.updateSections([&value, &name](CheckoutModel::Sections &s) {
            s.insurancePayerId = value;
            s.payerName = name;
        });
        return;
    }
}

void CheckoutInsurance::clearChoice()
{
    m_model.updateSections([](CheckoutModel::Sections &s) {
        s.insurancePolicyId.reset();
        s.insurancePolicyCustomerId.reset();
        s.insurancePayerId.reset();
        s.payerName.clear();
        s.memberReference.clear();
    });
}

void CheckoutInsurance::takePolicy(const CustomerInsurancePolicyRecord &policy,
                                   const QString &customer)
{
    // The record reads a missing payer as empty; the order then names none.
    std::optional<QString> payerId;
    if (!policy.payerId.isEmpty())
        payerId = policy.payerId;
    m_model.updateSections([&](CheckoutModel::Sections &s) {
        s.insurancePolicyId = policy.id;
        s.insurancePolicyCustomerId = customer;
        s.insurancePayerId = payerId;
        s.payerName = policy.payerName;
        s.memberReference = policy.memberReference;
    });
}

void CheckoutInsurance::choosePolicy(const QString &value)
{
    if (value == kInsuranceManualPolicyValue) {
        clearChoice();
        return;
    }
    const std::optional<QString> customer = customerId();
    if (!customer)
        return;
    for (const CustomerInsurancePolicyRecord &policy : policies()) {
        if (policy.id == value) {
            takePolicy(policy, *customer);
            return;
        }
    }
}

bool CheckoutInsurance::shown(const TaskScope::Token &token) const
{
    return token && (!m_ui.isShown || m_ui.isShown());
}

QCoro::Task<std::optional<CustomerModel>> CheckoutInsurance::selectInsuranceCustomer()
{
    const TaskScope::Token token = m_tasks.token();
    const std::optional<QString> before = customerId();
    if (!m_ui.searchCustomer)
        co_return std::nullopt;
    auto searching = m_ui.searchCustomer();
    std::optional<CustomerModel> chosen = co_await std::move(searching);
    if (!shown(token))
        co_return chosen;
    if (customerId() != before)
        clearChoice();
    co_return chosen;
}

QCoro::Task<> CheckoutInsurance::saveFromSection()
{
    const std::optional<CustomerModel> customer = m_container.read(cartProvider).customer();
    if (!customer)
        co_return;
    auto saving = saveCustomerPolicy(*customer, chosenPolicy(), payers());
    co_await std::move(saving);
}

QCoro::Task<>
CheckoutInsurance::saveCustomerPolicy(CustomerModel customer,
                                      std::optional<CustomerInsurancePolicyRecord> existing,
                                      QList<InsurancePayerRecord> payerList)
{
    const TaskScope::Token token = m_tasks.token();
    if (payerList.isEmpty()) {
        if (m_ui.notice)
            m_ui.notice(u"Add an insurance payer in Settings first."_s);
        co_return;
    }
    if (!m_ui.editPolicy)
        co_return;
    auto editing = m_ui.editPolicy(payerList, m_model.sections().insurancePayerId, existing);
    const std::optional<Json> map = co_await std::move(editing);
    if (!map || !shown(token))
        co_return;

    std::optional<QString> elevated;
    const AuthState auth = m_container.read(sessionContextProvider);
    const bool mayWrite = auth.isAdmin() || auth.hasPermission(u"customers:write"_s) ||
                          auth.hasPermission(u"customers:write:elevated"_s);
    if (!mayWrite) {
        if (!m_ui.stepUp)
            co_return;
        auto approving = m_ui.stepUp();
        elevated = co_await std::move(approving);
        if (!elevated || !shown(token))
            co_return;
    }

    auto repository = m_container.read(insuranceRepositoryProvider);
    const QString customerId = customer.id();
    std::optional<CustomerInsurancePolicyRecord> saved;
    std::exception_ptr failure;
    try {
        if (existing) {
            auto updating =
                repository->updateCustomerPolicy(customerId, existing->id, *map, elevated);
            saved = co_await std::move(updating);
        } else {
            auto creating = repository->createCustomerPolicy(customerId, *map, elevated);
            saved = co_await std::move(creating);
        }
        if (!saved)
            throw AppException(u"The saved policy was not returned by the server."_s);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!shown(token))
        co_return;
    if (failure) {
        if (m_ui.notice)
            m_ui.notice(u"Could not save customer policy: "_s + lookupFailureMessage(failure));
        co_return;
    }
    m_container.invalidate(customerInsurancePoliciesProvider(customerId));
    if (saved->isActive == false)
        clearChoice();
    else
        takePolicy(*saved, customerId);
}

} // namespace kelvra
