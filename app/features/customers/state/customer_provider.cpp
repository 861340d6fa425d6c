#include "features/customers/state/customer_provider.h"

#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/customer_repository_provider.h"

#include <exception>
#include <stdexcept>

namespace kelvra {

namespace {

QStringList customerLookupStoreTags()
{
    return QStringList{QString::fromLatin1(kStoreScopedTag)};
}

} // namespace

const NotifierProvider<CustomerSearchQueryNotifier> customerSearchQueryProvider(
    [](Ref &) { return std::make_shared<CustomerSearchQueryNotifier>(); },
    ProviderOptions{QStringLiteral("customerSearchQueryProvider"), false,
                    customerLookupStoreTags()});

const FutureProvider<QList<CustomerSearchResult>> customerSearchProvider(
    [](Ref &ref) -> QCoro::Task<QList<CustomerSearchResult>> {
        const QString query = ref.watch(customerSearchQueryProvider);
        if (query.size() < kCustomerSearchMinLength)
            co_return QList<CustomerSearchResult>();
        Clock *clock = ref.read(clockProvider);
        const LifeToken life = ref.lifeToken();
        auto wait = clock->sleepFor(kCustomerSearchDelay);
        co_await std::move(wait);
        // A change of the query has already started the run that replaces this one.
        if (!life || ref.read(customerSearchQueryProvider) != query)
            throw std::runtime_error("Query changed");
        auto repository = ref.read(customerRepositoryProvider);
        auto search = repository->searchCustomerResults(query);
        co_return co_await std::move(search);
    },
    ProviderOptions{QStringLiteral("customerSearchProvider"), true, customerLookupStoreTags()});

void RecentCustomersNotifier::addRecent(const CustomerSearchResult &result)
{
    QList<CustomerSearchResult> next;
    next.reserve(kMaxRecent);
    next.append(result);
    for (const CustomerSearchResult &entry : state()) {
        if (next.size() >= kMaxRecent)
            break;
        if (entry.customer.id() != result.customer.id())
            next.append(entry);
    }
    setStateAlways(std::move(next));
}

const NotifierProvider<RecentCustomersNotifier> recentCustomersProvider(
    [](Ref &) { return std::make_shared<RecentCustomersNotifier>(); },
    ProviderOptions{QStringLiteral("recentCustomersProvider"), false, customerLookupStoreTags()});

QString toString(CustomerCreationStatus status)
{
    switch (status) {
    case CustomerCreationStatus::initial:
        return QStringLiteral("CustomerCreationStatus.initial");
    case CustomerCreationStatus::loading:
        return QStringLiteral("CustomerCreationStatus.loading");
    case CustomerCreationStatus::success:
        return QStringLiteral("CustomerCreationStatus.success");
    case CustomerCreationStatus::error:
        return QStringLiteral("CustomerCreationStatus.error");
    }
    return QString();
}

CustomerCreationState CustomerCreationState::copyWith(CustomerCreationStatus nextStatus,
                                                      std::optional<CustomerModel> nextCustomer,
                                                      std::optional<QString> nextError) const
{
    CustomerCreationState next;
    next.status = nextStatus;
    next.customer = nextCustomer ? std::move(nextCustomer) : customer;
    next.error = std::move(nextError);
    return next;
}

CustomerCreationNotifier::CustomerCreationNotifier(std::shared_ptr<CustomerRepository> repository)
    : Notifier<CustomerCreationState>(CustomerCreationState{})
    , m_repository(std::move(repository))
    , m_requestId(CustomerRepository::newCustomerRequestId())
{}

QString CustomerCreationNotifier::failureText(std::exception_ptr failure)
{
    // Duplicate and permission refusals are of the error family: their message.
    return userMessage(std::move(failure));
}

QCoro::Task<std::optional<CustomerModel>> CustomerCreationNotifier::createCustomer(
    std::optional<QString> address, CustomerFieldValues customFields, std::optional<QString> email,
    std::optional<QString> firstName, std::optional<QString> lastName, std::optional<QString> phone)
{
    const LifeToken life = lifeToken();
    setState(state().copyWith(CustomerCreationStatus::loading));

    NewCustomer customer;
    customer.acceptsMarketing = false;
    customer.address = std::move(address);
    Json fields = Json::object();
    for (const auto &[key, value] : customFields)
        fields[key.toStdString()] = value.toStdString();
    customer.customFields = std::move(fields);
    customer.email = std::move(email);
    customer.firstName = std::move(firstName);
    customer.lastName = std::move(lastName);
    customer.phone = std::move(phone);
    customer.requestId = m_requestId;

    auto repository = m_repository;
    std::optional<CustomerModel> created;
    std::exception_ptr failure;
    try {
        auto task = repository->createCustomer(customer);
        created = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return created;
    if (failure) {
        // A refusal ends this creation: the next try is a new one. An outcome not known for
        // certain keeps the id, so its retry is answered by the first.
        if (!CustomerRepository::keepsRequestId(failure))
            m_requestId = CustomerRepository::newCustomerRequestId();
        setState(
            state().copyWith(CustomerCreationStatus::error, std::nullopt, failureText(failure)));
        co_return std::nullopt;
    }
    // The next creation in this dialog is another customer.
    m_requestId = CustomerRepository::newCustomerRequestId();
    setState(state().copyWith(CustomerCreationStatus::success, created));
    co_return created;
}

const NotifierProvider<CustomerCreationNotifier> customerCreationProvider(
    [](Ref &ref) {
        return std::make_shared<CustomerCreationNotifier>(ref.read(customerRepositoryProvider));
    },
    ProviderOptions{QStringLiteral("customerCreationProvider"), true});

} // namespace kelvra
