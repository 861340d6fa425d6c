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

// The switch as the repository takes it: on, or not sent at all.
std::optional<bool> expenseSwitchOf(bool on)
{
    return on ? std::optional(true) : std::nullopt;
}

// A call's answer or its failure, so a holder lands either in one place.
template<class T> struct ExpensesFetch {
    std::optional<T> result;
    std::exception_ptr failure;
};
template<class T> QCoro::Task<ExpensesFetch<T>> expensesFetched(QCoro::Task<T> call)
{
    ExpensesFetch<T> fetched;
    try {
        fetched.result = co_await std::move(call);
    } catch (...) {
        fetched.failure = std::current_exception();
    }
    co_return fetched;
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

    // Held by this call: the holder may go while it waits.
    auto repository = m_repository;
    auto fetching = expensesFetched(repository->listExpenses(1, expenseQueryOf(state().filter)));
    auto [result, failure] = co_await std::move(fetching);
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    land(std::move(result), failure, 1);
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
    auto fetching = expensesFetched(repository->listExpenses(nextPage, query));
    auto [result, failure] = co_await std::move(fetching);
    // A refresh began meanwhile (a new filter, a pull): this page is of the old list.
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    land(std::move(result), failure, nextPage);
}

void ExpensesListNotifier::land(std::optional<PaginatedResult<ExpenseModel>> result,
                                std::exception_ptr failure, int page)
{
    ExpensesListState done = state();
    done.isLoading = false;
    done.isLoadingMore = false;
    if (result) {
        if (page == 1)
            done.items = PagedRows<ExpenseModel>(result->data());
        else
            done.items.append(result->data());
        done.hasMore = result->meta().hasMore();
        done.page = page;
    } else {
        // The page and whether more follow stay, so the next call asks the same page again.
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

template<class State, class Record>
ExpenseSettingsListNotifier<State, Record>::ExpenseSettingsListNotifier(
    std::shared_ptr<ExpensesRepository> repository, QString origin)
    : Notifier<State>({})
    , m_repository(std::move(repository))
    , m_origin(std::move(origin))
{}

template<class State, class Record>
ExpenseSettingsListNotifier<State, Record>::~ExpenseSettingsListNotifier()
{
    m_tasks.end();
}

template<class State, class Record>
void ExpenseSettingsListNotifier<State, Record>::startFirstLoad()
{
    m_tasks.start(refresh(), m_origin);
}

template<class State, class Record>
QCoro::Task<> ExpenseSettingsListNotifier<State, Record>::refresh()
{
    const LifeToken life = this->lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    State starting = this->state();
    starting.isLoading = true;
    starting.error.reset();
    this->setState(std::move(starting));
    auto repository = m_repository;
    auto fetching = expensesFetched(fetch(repository, this->state()));
    auto [result, failure] = co_await std::move(fetching);
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    State done = this->state();
    done.isLoading = false;
    if (result)
        done.items = result->data();
    else
        done.error = describe(failure);
    this->setState(std::move(done));
}

template<class State, class Record>
void ExpenseSettingsListNotifier<State, Record>::changeAndRefresh(
    const std::function<void(State &)> &change)
{
    State next = this->state();
    change(next);
    this->setState(std::move(next));
    m_tasks.start(refresh(), m_origin);
}

template class ExpenseSettingsListNotifier<ExpenseCategoriesListState, ExpenseCategoryModel>;
template class ExpenseSettingsListNotifier<VendorsListState, VendorModel>;
template class ExpenseSettingsListNotifier<RecurringExpensesListState, RecurringExpenseModel>;

ExpenseCategoriesListNotifier::ExpenseCategoriesListNotifier(
    std::shared_ptr<ExpensesRepository> repository)
    : ExpenseSettingsListNotifier(std::move(repository), u"expense category list load"_s)
{}

QCoro::Task<PaginatedResult<ExpenseCategoryModel>>
ExpenseCategoriesListNotifier::fetch(std::shared_ptr<ExpensesRepository> repository,
                                     const ExpenseCategoriesListState &state)
{
    return repository->listCategories(state.type);
}

void ExpenseCategoriesListNotifier::setType(std::optional<ExpenseCategoryType> type)
{
    changeAndRefresh([type](ExpenseCategoriesListState &next) { next.type = type; });
}

VendorsListNotifier::VendorsListNotifier(std::shared_ptr<ExpensesRepository> repository)
    : ExpenseSettingsListNotifier(std::move(repository), u"vendor list load"_s)
{}

QCoro::Task<PaginatedResult<VendorModel>>
VendorsListNotifier::fetch(std::shared_ptr<ExpensesRepository> repository,
                           const VendorsListState &state)
{
    return repository->listVendors(expenseSwitchOf(state.activeOnly), state.search);
}

void VendorsListNotifier::setSearch(std::optional<QString> search)
{
    changeAndRefresh([&search](VendorsListState &next) {
        next.search = search && !search->isEmpty() ? search : std::nullopt;
    });
}

void VendorsListNotifier::setActiveOnly(bool activeOnly)
{
    changeAndRefresh([activeOnly](VendorsListState &next) { next.activeOnly = activeOnly; });
}

RecurringExpensesListNotifier::RecurringExpensesListNotifier(
    std::shared_ptr<ExpensesRepository> repository)
    : ExpenseSettingsListNotifier(std::move(repository), u"recurring expense list load"_s)
{}

QCoro::Task<PaginatedResult<RecurringExpenseModel>>
RecurringExpensesListNotifier::fetch(std::shared_ptr<ExpensesRepository> repository,
                                     const RecurringExpensesListState &state)
{
    return repository->listRecurring(expenseSwitchOf(state.activeOnly));
}

void RecurringExpensesListNotifier::setActiveOnly(bool activeOnly)
{
    changeAndRefresh(
        [activeOnly](RecurringExpensesListState &next) { next.activeOnly = activeOnly; });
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
