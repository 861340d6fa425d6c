#include "features/customers/state/customer_credit_repayments_provider.h"

#include "data/repositories/customer_repository.h"
#include "features/customers/state/customer_changes_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/customer_repository_provider.h"

using namespace Qt::StringLiterals;

namespace kelvra {

QString customerCreditFailureText(std::exception_ptr failure)
{
    return withoutExceptionPrefix(describe(std::move(failure))).trimmed();
}

CustomerCreditRepaymentsNotifier::CustomerCreditRepaymentsNotifier(
    ProviderContainer &container, std::shared_ptr<CustomerRepository> repository)
    : Notifier<CustomerCreditRepaymentsState>({})
    , m_container(container)
    , m_repository(std::move(repository))
{}

CustomerCreditRepaymentsNotifier::~CustomerCreditRepaymentsNotifier()
{
    m_tasks.end();
}

std::optional<CustomerCreditPendingRepayment>
CustomerCreditRepaymentsNotifier::pendingFor(const QString &customerId) const
{
    const auto found = state().pending.constFind(customerId);
    if (found == state().pending.constEnd())
        return std::nullopt;
    return *found;
}

QCoro::Task<CustomerCreditRepaymentOutcome>
CustomerCreditRepaymentsNotifier::record(QString customerId, CustomerCreditRepaymentForm form,
                                         std::optional<QString> orderId)
{
    if (isRunning(customerId))
        co_return CustomerCreditRepaymentOutcome{CustomerCreditRepaymentStatus::busy, {}};
    if (!state().pending.contains(customerId)) {
        // The repayment's one key, made at its first confirmation.
        CustomerCreditRepaymentsState next = state();
        next.pending.insert(customerId, CustomerCreditPendingRepayment{
                                            std::move(form), std::move(orderId),
                                            CustomerRepository::newRepaymentKey(), QString()});
        setState(std::move(next));
    }
    auto sending = send(std::move(customerId));
    co_return co_await std::move(sending);
}

QCoro::Task<CustomerCreditRepaymentOutcome>
CustomerCreditRepaymentsNotifier::retry(QString customerId)
{
    if (isRunning(customerId))
        co_return CustomerCreditRepaymentOutcome{CustomerCreditRepaymentStatus::busy, {}};
    if (!state().pending.contains(customerId))
        co_return CustomerCreditRepaymentOutcome{CustomerCreditRepaymentStatus::refused, {}};
    auto sending = send(std::move(customerId));
    co_return co_await std::move(sending);
}

QCoro::Task<CustomerCreditRepaymentOutcome>
CustomerCreditRepaymentsNotifier::send(QString customerId)
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.action();
    const CustomerCreditPendingRepayment pending = *pendingFor(customerId);
    {
        CustomerCreditRepaymentsState next = state();
        next.running.insert(customerId);
        setState(std::move(next));
    }
    CustomerCreditRepaymentOutcome outcome{CustomerCreditRepaymentStatus::recorded, {}};
    const std::shared_ptr<CustomerRepository> repository = m_repository;
    try {
        auto recording = repository->recordCreditRepayment(
            customerId, pending.form.amount, pending.form.paymentMethod, pending.form.reference,
            pending.form.note, pending.orderId, pending.idempotencyKey);
        co_await std::move(recording);
    } catch (const CustomerWriteUncertainException &) {
        outcome = {CustomerCreditRepaymentStatus::uncertain,
                   customerCreditFailureText(std::current_exception())};
    } catch (...) {
        outcome = {CustomerCreditRepaymentStatus::refused,
                   customerCreditFailureText(std::current_exception())};
    }
    // Discarded or forgotten meanwhile: this store's repayment is no longer held anywhere.
    if (!life || !m_loads.isRemembered(ticket))
        co_return CustomerCreditRepaymentOutcome{CustomerCreditRepaymentStatus::gone, {}};

    CustomerCreditRepaymentsState next = state();
    next.running.remove(customerId);
    if (outcome.status != CustomerCreditRepaymentStatus::uncertain)
        next.pending.remove(customerId);
    else if (const auto held = next.pending.find(customerId); held != next.pending.end())
        held->lastFailure = outcome.message;
    setState(std::move(next));
    if (outcome.status == CustomerCreditRepaymentStatus::recorded) {
        m_container.notifier(customerChangesProvider)->creditMoved(customerId);
        m_tasks.start(readCustomerAgain(customerId),
                      u"[CustomerCredit] customer after repayment"_s);
    }
    co_return outcome;
}

QCoro::Task<> CustomerCreditRepaymentsNotifier::readCustomerAgain(QString customerId)
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.action();
    const std::shared_ptr<CustomerRepository> repository = m_repository;
    std::optional<CustomerModel> customer;
    try {
        auto reading = repository->refreshCustomer(customerId);
        customer = co_await std::move(reading);
    } catch (...) {
        // The pages keep the record they have; their credit account was read again already.
        co_return;
    }
    if (!life || !m_loads.isRemembered(ticket))
        co_return;
    takeWrittenCustomer(m_container, *customer, false);
}

void CustomerCreditRepaymentsNotifier::forget()
{
    m_loads.forget();
    setState({});
}

const NotifierProvider<CustomerCreditRepaymentsNotifier> customerCreditRepaymentsProvider(
    [](Ref &ref) {
        return std::make_shared<CustomerCreditRepaymentsNotifier>(
            ref.container(), ref.read(customerRepositoryProvider));
    },
    ProviderOptions{u"customerCreditRepaymentsProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

QCoro::Task<> forgetCustomerCreditRepayments(ProviderContainer *container)
{
    if (container->exists(customerCreditRepaymentsProvider))
        container->notifier(customerCreditRepaymentsProvider)->forget();
    co_return;
}

const StoreScopedForget
    kCustomerCreditRepaymentsForget(ForgetStage::holders, 60,
                                    [](ProviderContainer *container, LifeToken) {
                                        return forgetCustomerCreditRepayments(container);
                                    });

} // namespace

} // namespace kelvra
