#include "features/expenses/state/expenses_provider.h"

#include "data/repositories/expenses_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "session/auth_state.h"
#include "session/entries/expenses_repository_provider.h"
#include "session/session_context.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QStringList expensesStoreTags()
{
    return QStringList{QString::fromLatin1(kStoreScopedTag)};
}

template<class T>
void expenseFilterChange(std::optional<T> &field, const std::optional<T> &value, bool clear)
{
    if (clear)
        field.reset();
    else if (value)
        field = value;
}

ExpenseListQuery expenseQueryOf(const ExpensesFilter &filter)
{
    return {filter.status, filter.paymentStatus, filter.from, filter.to, filter.search};
}

} // namespace

ExpensesFilter ExpensesFilter::copyWith(const Changes &changes) const
{
    ExpensesFilter next = *this;
    expenseFilterChange(next.status, changes.status, changes.clearStatus);
    expenseFilterChange(next.paymentStatus, changes.paymentStatus, changes.clearPaymentStatus);
    expenseFilterChange(next.from, changes.from, changes.clearFrom);
    expenseFilterChange(next.to, changes.to, changes.clearTo);
    expenseFilterChange(next.search, changes.search, changes.clearSearch);
    return next;
}

ExpensesListNotifier::ExpensesListNotifier(std::shared_ptr<ExpensesRepository> repository)
    : Notifier<ExpensesListState>({})
    , m_repository(std::move(repository))
{}

ExpensesListNotifier::~ExpensesListNotifier()
{
    m_tasks.end();
}

void ExpensesListNotifier::startFirstLoad()
{
    m_tasks.start(refresh(), u"expense list load"_s);
}

QCoro::Task<> ExpensesListNotifier::refresh()
{
    const LifeToken life = lifeToken();
    // A further page still on its way belongs to the list this refresh replaces: it is dropped
    // when it comes, so it no longer shows as loading.
    const LatestLoad::Ticket ticket = m_loads.begin();
    ExpensesListState starting = state();
    starting.isLoading = true;
    starting.isLoadingMore = false;
    starting.error.reset();
    starting.page = 1;
    starting.hasMore = true;
    setState(std::move(starting));

    const ExpenseListQuery query = expenseQueryOf(state().filter);
    auto repository = m_repository;
    std::optional<PaginatedResult<ExpenseModel>> result;
    std::exception_ptr failure;
    try {
        auto fetching = repository->listExpenses(1, query);
        result = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    ExpensesListState done = state();
    done.isLoading = false;
    if (result) {
        done.items = PagedRows<ExpenseModel>(result->data());
        done.hasMore = result->meta().hasMore();
        done.page = 1;
    } else {
        done.error = describe(failure);
    }
    setState(std::move(done));
}

QCoro::Task<> ExpensesListNotifier::loadMore()
{
    const ExpensesListState &now = state();
    if (now.isLoadingMore || !now.hasMore || now.isLoading)
        co_return;
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.action();
    const int nextPage = now.page + 1;
    const ExpenseListQuery query = expenseQueryOf(now.filter);
    ExpensesListState starting = now;
    starting.isLoadingMore = true;
    setState(std::move(starting));

    auto repository = m_repository;
    std::optional<PaginatedResult<ExpenseModel>> result;
    std::exception_ptr failure;
    try {
        auto fetching = repository->listExpenses(nextPage, query);
        result = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    // A refresh began meanwhile (a new filter, a pull): this page is of the old list.
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    ExpensesListState done = state();
    done.isLoadingMore = false;
    if (result) {
        done.items.append(result->data());
        done.hasMore = result->meta().hasMore();
        done.page = nextPage;
    } else {
        done.error = describe(failure);
    }
    setState(std::move(done));
}

void ExpensesListNotifier::setFilter(const ExpensesFilter &filter)
{
    if (filter == state().filter)
        return;
    ExpensesListState next = state();
    next.filter = filter;
    setState(std::move(next));
    m_tasks.start(refresh(), u"expense list filter"_s);
}

ExpenseCategoriesListNotifier::ExpenseCategoriesListNotifier(
    std::shared_ptr<ExpensesRepository> repository)
    : Notifier<ExpenseCategoriesListState>({})
    , m_repository(std::move(repository))
{}

ExpenseCategoriesListNotifier::~ExpenseCategoriesListNotifier()
{
    m_tasks.end();
}

void ExpenseCategoriesListNotifier::startFirstLoad()
{
    m_tasks.start(refresh(), u"expense category list load"_s);
}

QCoro::Task<> ExpenseCategoriesListNotifier::refresh()
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    ExpenseCategoriesListState starting = state();
    starting.isLoading = true;
    starting.error.reset();
    setState(std::move(starting));
    auto repository = m_repository;
    std::optional<PaginatedResult<ExpenseCategoryModel>> result;
    std::exception_ptr failure;
    try {
        auto fetching = repository->listCategories(state().type);
        result = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    ExpenseCategoriesListState done = state();
    done.isLoading = false;
    if (result)
        done.items = result->data();
    else
        done.error = describe(failure);
    setState(std::move(done));
}

void ExpenseCategoriesListNotifier::setType(std::optional<ExpenseCategoryType> type)
{
    ExpenseCategoriesListState next = state();
    next.type = type;
    setState(std::move(next));
    m_tasks.start(refresh(), u"expense category type"_s);
}

VendorsListNotifier::VendorsListNotifier(std::shared_ptr<ExpensesRepository> repository)
    : Notifier<VendorsListState>({})
    , m_repository(std::move(repository))
{}

VendorsListNotifier::~VendorsListNotifier()
{
    m_tasks.end();
}

void VendorsListNotifier::startFirstLoad()
{
    m_tasks.start(refresh(), u"vendor list load"_s);
}

QCoro::Task<> VendorsListNotifier::refresh()
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    VendorsListState starting = state();
    starting.isLoading = true;
    starting.error.reset();
    setState(std::move(starting));
    auto repository = m_repository;
    std::optional<PaginatedResult<VendorModel>> result;
    std::exception_ptr failure;
    try {
        auto fetching = repository->listVendors(
            state().activeOnly ? std::optional(true) : std::nullopt, state().search);
        result = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    VendorsListState done = state();
    done.isLoading = false;
    if (result)
        done.items = result->data();
    else
        done.error = describe(failure);
    setState(std::move(done));
}

void VendorsListNotifier::setSearch(std::optional<QString> search)
{
    VendorsListState next = state();
    next.search = search && !search->isEmpty() ? search : std::nullopt;
    setState(std::move(next));
    m_tasks.start(refresh(), u"vendor search"_s);
}

void VendorsListNotifier::setActiveOnly(bool activeOnly)
{
    VendorsListState next = state();
    next.activeOnly = activeOnly;
    setState(std::move(next));
    m_tasks.start(refresh(), u"vendor active switch"_s);
}

RecurringExpensesListNotifier::RecurringExpensesListNotifier(
    std::shared_ptr<ExpensesRepository> repository)
    : Notifier<RecurringExpensesListState>({})
    , m_repository(std::move(repository))
{}

RecurringExpensesListNotifier::~RecurringExpensesListNotifier()
{
    m_tasks.end();
}

void RecurringExpensesListNotifier::startFirstLoad()
{
    m_tasks.start(refresh(), u"recurring expense list load"_s);
}

QCoro::Task<> RecurringExpensesListNotifier::refresh()
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    RecurringExpensesListState starting = state();
    starting.isLoading = true;
    starting.error.reset();
    setState(std::move(starting));
    auto repository = m_repository;
    std::optional<PaginatedResult<RecurringExpenseModel>> result;
    std::exception_ptr failure;
    try {
        auto fetching =
            repository->listRecurring(state().activeOnly ? std::optional(true) : std::nullopt);
        result = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    RecurringExpensesListState done = state();
    done.isLoading = false;
    if (result)
        done.items = result->data();
    else
        done.error = describe(failure);
    setState(std::move(done));
}

void RecurringExpensesListNotifier::setActiveOnly(bool activeOnly)
{
    RecurringExpensesListState next = state();
    next.activeOnly = activeOnly;
    setState(std::move(next));
    m_tasks.start(refresh(), u"recurring expense active switch"_s);
}

ExpensesQuickStats computeExpensesQuickStats(const PagedRows<ExpenseModel> &bills,
                                             const QDateTime &now, const QString &storeCurrency)
{
    ExpensesQuickStats stats;
    stats.unpaidTotal = Money::fromCents(0, storeCurrency);
    stats.thisMonthTotal = Money::fromCents(0, storeCurrency);
    const QDate today = now.toLocalTime().date();
    for (const ExpenseModel &bill : bills) {
        if (bill.hasStatus(ExpenseStatus::voided))
            continue;
        // Amounts of another currency cannot be added to the store's.
        const bool storeMoney = bill.currencyOr(storeCurrency) == storeCurrency;
        if (bill.paymentStatus() != ExpensePaymentStatus::paid) {
            ++stats.unpaidCount;
            if (storeMoney)
                stats.unpaidTotal = stats.unpaidTotal + bill.balanceDue(storeCurrency);
        }
        if (bill.isOverdue(now))
            ++stats.overdueCount;
        if (bill.hasStatus(ExpenseStatus::draft))
            ++stats.draftCount;
        else if (bill.hasStatus(ExpenseStatus::pendingApproval))
            ++stats.pendingApprovalCount;
        if (storeMoney && bill.expenseDate()) {
            const QDate dated = bill.expenseDate()->dayOnly
                                    ? bill.expenseDate()->moment.date()
                                    : bill.expenseDate()->moment.toLocalTime().date();
            if (dated.year() == today.year() && dated.month() == today.month())
                stats.thisMonthTotal = stats.thisMonthTotal + bill.total(storeCurrency);
        }
    }
    return stats;
}

const Provider<QString> expenseStoreCurrencyProvider(
    [](Ref &ref) {
        const AuthState auth = ref.watch(sessionContextProvider);
        const std::optional<QString> code =
            auth.selectedStore() ? auth.selectedStore()->currency() : std::nullopt;
        return code && !code->isEmpty() ? *code : u"USD"_s;
    },
    ProviderOptions{u"expenseStoreCurrencyProvider"_s});

const NotifierProvider<ExpensesListNotifier> expensesListProvider(
    [](Ref &ref) {
        auto notifier =
            std::make_shared<ExpensesListNotifier>(ref.watch(expensesRepositoryProvider));
        // Started here, owned by the list: it ends with it.
        notifier->startFirstLoad();
        return notifier;
    },
    ProviderOptions{u"expensesListProvider"_s, true, expensesStoreTags()});

const NotifierProvider<ExpenseCategoriesListNotifier> expenseCategoriesListProvider(
    [](Ref &ref) {
        auto notifier =
            std::make_shared<ExpenseCategoriesListNotifier>(ref.watch(expensesRepositoryProvider));
        notifier->startFirstLoad();
        return notifier;
    },
    ProviderOptions{u"expenseCategoriesListProvider"_s, true, expensesStoreTags()});

const NotifierProvider<VendorsListNotifier> vendorsListProvider(
    [](Ref &ref) {
        auto notifier =
            std::make_shared<VendorsListNotifier>(ref.watch(expensesRepositoryProvider));
        notifier->startFirstLoad();
        return notifier;
    },
    ProviderOptions{u"vendorsListProvider"_s, true, expensesStoreTags()});

const NotifierProvider<RecurringExpensesListNotifier> recurringExpensesListProvider(
    [](Ref &ref) {
        auto notifier =
            std::make_shared<RecurringExpensesListNotifier>(ref.watch(expensesRepositoryProvider));
        notifier->startFirstLoad();
        return notifier;
    },
    ProviderOptions{u"recurringExpensesListProvider"_s, true, expensesStoreTags()});

const Family<QString, FutureProvider<ExpenseModel>> expenseDetailProvider(
    [](Ref &ref, QString id) -> QCoro::Task<ExpenseModel> {
        auto repository = ref.watch(expensesRepositoryProvider);
        auto reading = repository->getExpense(id);
        co_return co_await std::move(reading);
    },
    ProviderOptions{u"expenseDetailProvider"_s, true, expensesStoreTags()});

const Family<QString, FutureProvider<QList<ExpensePaymentModel>>> expensePaymentsProvider(
    [](Ref &ref, QString id) -> QCoro::Task<QList<ExpensePaymentModel>> {
        auto repository = ref.watch(expensesRepositoryProvider);
        auto reading = repository->listPayments(id);
        co_return co_await std::move(reading);
    },
    ProviderOptions{u"expensePaymentsProvider"_s, true, expensesStoreTags()});

const FutureProvider<QList<ExpenseCategoryModel>> allExpenseCategoriesProvider(
    [](Ref &ref) -> QCoro::Task<QList<ExpenseCategoryModel>> {
        auto repository = ref.watch(expensesRepositoryProvider);
        auto reading = repository->listCategories();
        co_return (co_await std::move(reading)).data();
    },
    ProviderOptions{u"allExpenseCategoriesProvider"_s, true, expensesStoreTags()});

const FutureProvider<QList<VendorModel>> allVendorsProvider(
    [](Ref &ref) -> QCoro::Task<QList<VendorModel>> {
        auto repository = ref.watch(expensesRepositoryProvider);
        auto reading = repository->listVendors(true);
        co_return (co_await std::move(reading)).data();
    },
    ProviderOptions{u"allVendorsProvider"_s, true, expensesStoreTags()});

const Provider<ExpensesQuickStats> expensesQuickStatsProvider(
    [](Ref &ref) {
        const ExpensesListState list = ref.watch(expensesListProvider);
        const QString currency = ref.watch(expenseStoreCurrencyProvider);
        Clock *clock = ref.watch(clockProvider);
        return computeExpensesQuickStats(list.items, clock->now(), currency);
    },
    ProviderOptions{u"expensesQuickStatsProvider"_s, true, expensesStoreTags()});

bool expensePermission(ProviderContainer &container, const QString &permission)
{
    const AuthState auth = container.read(sessionContextProvider);
    return auth.isAdmin() || auth.hasPermission(permission);
}

void refreshAfterExpenseWrite(ProviderContainer &container, const QString &id)
{
    if (!id.isEmpty()) {
        container.invalidate(expenseDetailProvider(id));
        container.invalidate(expensePaymentsProvider(id));
    }
    if (container.exists(expensesListProvider))
        container.notifier(expensesListProvider)->startFirstLoad();
}

} // namespace kelvra
