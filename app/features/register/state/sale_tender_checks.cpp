#include "features/register/state/sale_tender_checks.h"

#include "data/api/failure_sentence.h"
#include "data/repositories/customer_repository.h"
#include "features/cart/state/cart_provider.h"
#include "features/register/state/checkout_model.h"
#include "features/register/state/sale_submission_ui.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/text_utils.h"
#include "services/connectivity_service.h"
#include "session/entries/customer_repository_provider.h"
#include "session/entries/order_custom_fields_provider.h"

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace kelvra {

SaleTenderChecks::SaleTenderChecks(ProviderContainer &container, CheckoutModel &model,
                                   std::shared_ptr<SaleSubmissionUi> ui, const TaskScope &scope)
    : m_container(container)
    , m_model(model)
    , m_ui(std::move(ui))
    , m_scope(scope)
{}

bool SaleTenderChecks::stillShown() const
{
    return m_ui && m_ui->isShown();
}

QCoro::Task<bool> SaleTenderChecks::ensureOpenSessionForCashTender(bool includeSelectedMethod)
{
    if (m_model.sections().saveAsPending)
        co_return true;
    const QList<SplitPaymentEntry> &legs = m_model.splitPaymentState().payments();
    const bool cash =
        std::any_of(legs.begin(), legs.end(),
                    [](const SplitPaymentEntry &leg) {
                        return leg.method() == SplitPaymentMethod::cash;
                    }) ||
        (includeSelectedMethod && m_model.selectedMethod() == SplitPaymentMethod::cash);
    if (!cash)
        co_return true;
    const TaskScope::Token life = m_scope.token();
    const std::shared_ptr<SessionNotifier> sessions = m_container.notifier(sessionProvider);
    auto loading = sessions->loadCurrentSession();
    co_await std::move(loading);
    if (!life || !stillShown())
        co_return false;
    if (sessions->state().hasOpenSession())
        co_return true;
    m_model.setErrorMessage(u"Open a session before accepting cash payment."_s);
    const std::shared_ptr<SaleSubmissionUi> ui = m_ui;
    auto asking = ui->confirmOpenSession();
    const bool open = co_await std::move(asking);
    if (open && life && stillShown())
        ui->openRoute(u"/session/open"_s);
    co_return false;
}

QCoro::Task<bool> SaleTenderChecks::validateCreditSaleEligibility()
{
    const CartState cart = m_container.read(cartProvider);
    if (!cart.customer()) {
        m_model.setErrorMessage(u"Select a customer to place an order on credit"_s);
        co_return false;
    }
    if (!m_container.read(isOnlineProvider)) {
        m_model.setErrorMessage(u"Credit sales require an online connection"_s);
        co_return false;
    }
    const TaskScope::Token life = m_scope.token();
    const std::shared_ptr<CustomerRepository> customers =
        m_container.read(customerRepositoryProvider);
    std::optional<CustomerCreditSummary> summary;
    std::exception_ptr failure;
    try {
        auto loading = customers->getCreditSummary(cart.customer()->id());
        summary = co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !stillShown())
        co_return false;
    if (failure) {
        m_model.setErrorMessage(
            failureSentence(failure, {.request = RequestSentence::ownOrWhat}).trimmed());
        co_return false;
    }
    m_model.updateSections([&summary](CheckoutModel::Sections &s) {
        s.creditSummary = summary;
        s.creditSummaryError.reset();
    });
    if (toCents(summary->availableCredit()) < m_model.amountDueAfterCreditsCents()) {
        m_model.setErrorMessage(u"Insufficient customer credit. Available: "_s +
                                formatAmount(summary->availableCredit()));
        co_return false;
    }
    co_return true;
}

bool SaleTenderChecks::requiredOrderFieldsFilled()
{
    if (m_container.notifier(orderCustomFieldsProvider)->validateAll())
        return true;
    m_model.setErrorMessage(u"Please fill in all required order fields"_s);
    return false;
}

bool hasTransferLeg(const SplitPaymentState &payments)
{
    const QList<SplitPaymentEntry> &legs = payments.payments();
    return std::any_of(legs.begin(), legs.end(), [](const SplitPaymentEntry &leg) {
        return leg.method() == SplitPaymentMethod::bankTransfer;
    });
}

std::optional<Money> transferLegsTotal(const SplitPaymentState &payments)
{
    std::optional<Money> total;
    for (const SplitPaymentEntry &leg : payments.payments()) {
        if (leg.method() == SplitPaymentMethod::bankTransfer)
            total = total ? *total + leg.amount() : leg.amount();
    }
    return total;
}

QString saleTransferReference(const IncomingTransferModel &transfer, qint64 legCents)
{
    QStringList parts;
    if (hasText(transfer.bank))
        parts << *transfer.bank;
    if (hasText(transfer.senderName))
        parts << *transfer.senderName;
    if (transfer.amountCents && subtractCents(*transfer.amountCents, legCents) != 0)
        parts << u"received "_s + formatAmountCents(*transfer.amountCents);
    return parts.join(u" · "_s);
}

} // namespace kelvra
