#include "features/customers/state/customer_admin_provider.h"

#include "data/repositories/customer_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/customer_repository_provider.h"
#include "session/session_context.h"

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QStringList customerAdminStoreTags()
{
    return QStringList{QString::fromLatin1(kStoreScopedTag)};
}

} // namespace

CustomerListState CustomerListState::copyWith(const Changes &changes) const
{
    CustomerListState next = *this;
    if (changes.customers)
        next.customers = *changes.customers;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.isRefreshing)
        next.isRefreshing = *changes.isRefreshing;
    if (changes.clearError)
        next.error.reset();
    else if (changes.error)
        next.error = changes.error;
    if (changes.page)
        next.page = *changes.page;
    if (changes.lastPage)
        next.lastPage = *changes.lastPage;
    if (changes.total)
        next.total = *changes.total;
    if (changes.query)
        next.query = *changes.query;
    if (changes.isSearchMode)
        next.isSearchMode = *changes.isSearchMode;
    return next;
}

CustomerListNotifier::CustomerListNotifier(std::shared_ptr<CustomerRepository> repository,
                                           Clock &clock)
    : Notifier<CustomerListState>({})
    , m_repository(std::move(repository))
    , m_searchTimer(clock.createTimer())
{}

CustomerListNotifier::~CustomerListNotifier()
{
    // No search may start once the list is gone.
    m_searchTimer->stop();
    m_tasks.end();
}

LatestLoad::Ticket CustomerListNotifier::begin(Work work, CustomerListState::Changes changes)
{
    // The busy flags are the newest operation's: an overtaken one no longer shows.
    changes.isLoading = work == Work::loading;
    changes.isRefreshing = work == Work::refreshing;
    setState(state().copyWith(changes));
    return m_loads.begin();
}

void CustomerListNotifier::startFirstLoad()
{
    m_tasks.start(load(), u"customer list load"_s);
}

QCoro::Task<> CustomerListNotifier::load()
{
    if (state().isLoading)
        co_return;
    auto loading = loadFirstPage();
    co_await std::move(loading);
}

QCoro::Task<> CustomerListNotifier::loadFirstPage()
{
    const LifeToken life = lifeToken();
    CustomerListState::Changes starting;
    starting.clearError = true;
    const LatestLoad::Ticket ticket = begin(Work::loading, starting);
    const std::uint64_t editsBefore = m_edits.mark();
    auto repository = m_repository;
    std::optional<CustomerListResult> result;
    std::exception_ptr failure;
    try {
        auto fetching = repository->getCustomers(1, kPageSize);
        result = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    CustomerListState::Changes done;
    done.isLoading = false;
    if (result) {
        QList<CustomerModel> customers = result->customers;
        const qsizetype added = m_edits.layOver(editsBefore, customers, true);
        m_edits.clear();
        done.customers = std::move(customers);
        done.page = result->page;
        done.lastPage = int(result->lastPage);
        done.total = result->total + int(added);
        done.isSearchMode = false;
    } else {
        done.error = failureTextForm(failure);
    }
    setState(state().copyWith(done));
}

QCoro::Task<> CustomerListNotifier::loadNextPage()
{
    const CustomerListState &now = state();
    if (now.isSearchMode || now.page >= now.lastPage || now.isLoading || now.isRefreshing)
        co_return;
    const LifeToken life = lifeToken();
    const int nextPage = now.page + 1;
    const LatestLoad::Ticket ticket = begin(Work::loading);
    const std::uint64_t editsBefore = m_edits.mark();
    auto repository = m_repository;
    std::optional<CustomerListResult> result;
    std::exception_ptr failure;
    try {
        auto fetching = repository->getCustomers(nextPage, kPageSize);
        result = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    CustomerListState::Changes done;
    done.isLoading = false;
    if (result) {
        // A customer saved meanwhile is listed already, as saved.
        QList<CustomerModel> customers = result->customers;
        m_edits.layOver(editsBefore, customers, false);
        m_edits.clear();
        PagedRows<CustomerModel> rows = state().customers;
        rows.append(std::move(customers));
        done.customers = std::move(rows);
        done.page = result->page;
        done.lastPage = int(result->lastPage);
        done.total = result->total;
    } else {
        done.error = failureTextForm(failure);
    }
    setState(state().copyWith(done));
}

void CustomerListNotifier::setQuery(const QString &query)
{
    if (query == state().query)
        return;
    CustomerListState::Changes changes;
    changes.query = query;
    changes.clearError = true;
    setState(state().copyWith(changes));
    m_searchTimer->stop();

    const QString trimmed = query.trimmed();
    if (trimmed.size() >= kSearchMinLength) {
        const LifeToken life = lifeToken();
        m_searchTimer->start(kSearchDelay, false, [this, life, trimmed] {
            if (life)
                m_tasks.start(runSearch(trimmed), u"customer list search"_s);
        });
        return;
    }
    // Back from the hits to page 1; a search still running is overtaken by this load.
    if (state().isSearchMode)
        m_tasks.start(loadFirstPage(), u"customer list reload"_s);
}

QCoro::Task<> CustomerListNotifier::runSearch(QString query)
{
    const LifeToken life = lifeToken();
    CustomerListState::Changes starting;
    starting.clearError = true;
    const LatestLoad::Ticket ticket = begin(Work::loading, starting);
    const std::uint64_t editsBefore = m_edits.mark();
    auto repository = m_repository;
    std::optional<QList<CustomerModel>> hits;
    std::exception_ptr failure;
    try {
        auto searching = repository->searchCustomers(kSearchLimit, query);
        hits = co_await std::move(searching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    CustomerListState::Changes done;
    done.isLoading = false;
    done.isSearchMode = true;
    if (hits) {
        m_edits.layOver(editsBefore, *hits, false);
        m_edits.clear();
        done.total = hits->size();
        done.customers = std::move(*hits);
        done.page = 1;
        done.lastPage = 1;
    } else {
        done.error = failureTextForm(failure);
    }
    setState(state().copyWith(done));
}

QCoro::Task<> CustomerListNotifier::refresh()
{
    const LifeToken life = lifeToken();
    CustomerListState::Changes starting;
    starting.clearError = true;
    const LatestLoad::Ticket ticket = begin(Work::refreshing, starting);
    const std::uint64_t editsBefore = m_edits.mark();
    auto repository = m_repository;
    std::exception_ptr failure;
    std::optional<CustomerListResult> page;
    std::optional<QList<CustomerModel>> hits;
    try {
        auto clearing = repository->clearCache();
        co_await std::move(clearing);
        if (!life || !m_loads.isLatest(ticket))
            co_return;
        const QString query = state().query.trimmed();
        if (!state().isSearchMode || query.size() < kSearchMinLength) {
            auto fetching = repository->getCustomers(1, kPageSize);
            page = co_await std::move(fetching);
        } else {
            auto searching = repository->searchCustomers(kSearchLimit, query);
            hits = co_await std::move(searching);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    CustomerListState::Changes done;
    done.isRefreshing = false;
    if (page) {
        QList<CustomerModel> customers = page->customers;
        const qsizetype added = m_edits.layOver(editsBefore, customers, true);
        m_edits.clear();
        done.customers = std::move(customers);
        done.page = page->page;
        done.lastPage = int(page->lastPage);
        done.total = page->total + int(added);
        done.isSearchMode = false;
    } else if (hits) {
        m_edits.layOver(editsBefore, *hits, false);
        m_edits.clear();
        done.total = hits->size();
        done.customers = std::move(*hits);
    } else {
        done.error = failureTextForm(failure);
    }
    setState(state().copyWith(done));
}

void CustomerListNotifier::upsert(const CustomerModel &customer)
{
    m_edits.saved(customer);
    QList<CustomerModel> rows = state().customers.toList();
    CustomerListState::Changes changes;
    if (EditsSinceRead<CustomerModel>::place(rows, customer, true))
        changes.total = state().total + 1;
    changes.customers = std::move(rows);
    setState(state().copyWith(changes));
}

const NotifierProvider<CustomerListNotifier> customerListProvider(
    [](Ref &ref) {
        auto notifier = std::make_shared<CustomerListNotifier>(
            ref.watch(customerRepositoryProvider), *ref.read(clockProvider));
        // Started here, owned by the list: it ends with it.
        notifier->startFirstLoad();
        return notifier;
    },
    ProviderOptions{u"customerListProvider"_s, false, customerAdminStoreTags()});

const Family<QString, FutureProvider<CustomerModel>> customerByIdProvider(
    [](Ref &ref, QString id) -> QCoro::Task<CustomerModel> {
        auto repository = ref.watch(customerRepositoryProvider);
        auto reading = repository->getCustomer(id);
        co_return co_await std::move(reading);
    },
    ProviderOptions{u"customerByIdProvider"_s, true, customerAdminStoreTags()});

const Provider<bool> canManageCustomersProvider(
    [](Ref &ref) {
        const AuthState auth = ref.watch(sessionContextProvider);
        return auth.hasPermission(u"customers:create"_s) ||
               auth.hasPermission(u"customers:write"_s);
    },
    ProviderOptions{u"canManageCustomersProvider"_s});

const Provider<bool> canWriteCustomerPowerFieldsProvider(
    [](Ref &ref) { return ref.watch(sessionContextProvider).hasPermission(u"customers:write"_s); },
    ProviderOptions{u"canWriteCustomerPowerFieldsProvider"_s});

const Provider<bool> canSetCustomerCreditLimitProvider(
    [](Ref &ref) {
        return ref.watch(sessionContextProvider).hasPermission(u"customers:credit_limit"_s);
    },
    ProviderOptions{u"canSetCustomerCreditLimitProvider"_s});

} // namespace kelvra
