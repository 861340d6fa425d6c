#include "features/register/state/checkout_credit.h"

#include "data/repositories/customer_repository.h"
#include "features/cart/state/cart_provider.h"
#include "features/register/state/checkout_model.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "session/auth_state.h"
#include "session/entries/customer_repository_provider.h"
#include "session/session_context.h"

namespace kelvra {

namespace {

std::optional<QString> checkoutCreditCustomerId(ProviderContainer &container)
{
    const CartState cart = container.read(cartProvider);
    if (!cart.customer())
        return std::nullopt;
    return cart.customer()->id();
}

std::optional<QString> checkoutCreditOptional(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

CheckoutCreditActions::CheckoutCreditActions(ProviderContainer &container, CheckoutModel &model)
    : m_container(container)
    , m_model(model)
{}

bool CheckoutCreditActions::canRecordRepayment() const
{
    const std::optional<CustomerCreditSummary> &summary = m_model.sections().creditSummary;
    return summary && summary->creditUsed() > 0 &&
           mayRecordCreditRepayment(m_container.read(sessionContextProvider));
}

QCoro::Task<void> CheckoutCreditActions::refreshSummary()
{
    const std::optional<QString> customerId = checkoutCreditCustomerId(m_container);
    if (!customerId)
        co_return;
    const quint64 load = ++m_loads;
    const TaskScope::Token life = m_scope.token();
    m_model.updateSections([](CheckoutModel::Sections &s) {
        s.isLoadingCreditSummary = true;
        s.creditSummaryError.reset();
    });
    std::optional<CustomerCreditSummary> summary;
    QString error;
    try {
        auto loading = m_container.read(customerRepositoryProvider)->getCreditSummary(*customerId);
        summary = co_await std::move(loading);
    } catch (...) {
        error = userMessage(std::current_exception()).trimmed();
    }
    if (!life || load != m_loads)
        co_return;
    const bool sameCustomer = checkoutCreditCustomerId(m_container) == customerId;
    m_model.updateSections([&](CheckoutModel::Sections &s) {
        if (sameCustomer) {
            if (summary)
                s.creditSummary = std::move(summary);
            else
                s.creditSummaryError = error;
        }
        s.isLoadingCreditSummary = false;
    });
}

QCoro::Task<CreditRepaymentOutcome>
CheckoutCreditActions::recordRepayment(CreditRepaymentFormData form)
{
    const std::optional<QString> customerId = checkoutCreditCustomerId(m_container);
    if (!customerId || !mayRecordCreditRepayment(m_container.read(sessionContextProvider)))
        co_return CreditRepaymentOutcome{};
    const TaskScope::Token life = m_scope.token();
    CreditRepaymentOutcome outcome{.status = CreditRepaymentStatus::recorded, .message = {}};
    try {
        auto recording = m_container.read(customerRepositoryProvider)
                             ->recordCreditRepayment(*customerId, form.amount, form.paymentMethod,
                                                     checkoutCreditOptional(form.reference),
                                                     checkoutCreditOptional(form.note));
        co_await std::move(recording);
    } catch (...) {
        outcome = {CreditRepaymentStatus::failed, userMessage(std::current_exception()).trimmed()};
    }
    if (!life)
        co_return CreditRepaymentOutcome{.status = CreditRepaymentStatus::gone, .message = {}};
    co_return outcome;
}

} // namespace kelvra
