#include "features/quotations/state/quotations_provider.h"

#include "data/repositories/quotations_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/auth_state.h"
#include "session/session_context.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QStringList quotationsStoreTags()
{
    return QStringList{QString::fromLatin1(kStoreScopedTag)};
}

} // namespace

QuotationsFilter QuotationsFilter::copyWith(const Changes &changes) const
{
    QuotationsFilter next = *this;
    if (changes.clearStatus)
        next.status.reset();
    else if (changes.status)
        next.status = changes.status;
    if (changes.clearSearch)
        next.search.reset();
    else if (changes.search)
        next.search = changes.search;
    if (changes.expiringSoon)
        next.expiringSoon = *changes.expiringSoon;
    return next;
}

QuotationsListState QuotationsListState::copyWith(const Changes &changes) const
{
    QuotationsListState next = *this;
    if (changes.filter)
        next.filter = *changes.filter;
    if (changes.items)
        next.items = *changes.items;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.isLoadingMore)
        next.isLoadingMore = *changes.isLoadingMore;
    if (changes.hasMore)
        next.hasMore = *changes.hasMore;
    if (changes.clearError)
        next.error.reset();
    else if (changes.error)
        next.error = changes.error;
    if (changes.page)
        next.page = *changes.page;
    return next;
}

QuotationsListNotifier::QuotationsListNotifier(std::shared_ptr<QuotationsRepository> repository)
    : Notifier<QuotationsListState>({})
    , m_repository(std::move(repository))
{}

QuotationsListNotifier::~QuotationsListNotifier()
{
    m_tasks.end();
}

void QuotationsListNotifier::startFirstLoad()
{
    m_tasks.start(refresh(), u"quotation list load"_s);
}

QCoro::Task<> QuotationsListNotifier::refresh()
{
    const LifeToken life = lifeToken();
    // A next page still on its way belongs to the list this refresh replaces: it is dropped
    // when it comes, so it no longer shows as loading.
    const LatestLoad::Ticket ticket = m_loads.begin();
    QuotationsListState::Changes starting;
    starting.isLoading = true;
    starting.isLoadingMore = false;
    starting.clearError = true;
    starting.page = 1;
    starting.hasMore = true;
    setState(state().copyWith(starting));

    const QuotationsFilter filter = state().filter;
    auto repository = m_repository;
    std::optional<PaginatedResult<QuotationModel>> result;
    std::exception_ptr failure;
    try {
        auto fetching = repository->list(filter.status, filter.search, filter.expiringSoon, 1);
        result = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    QuotationsListState::Changes done;
    done.isLoading = false;
    if (result) {
        done.items = result->data();
        done.hasMore = result->meta().hasMore();
        done.page = 1;
    } else {
        done.error = describe(failure);
    }
    setState(state().copyWith(done));
}

QCoro::Task<> QuotationsListNotifier::loadMore()
{
    const QuotationsListState &now = state();
    if (now.isLoadingMore || !now.hasMore || now.isLoading)
        co_return;
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.action();
    const int nextPage = now.page + 1;
    const QuotationsFilter filter = now.filter;
    QuotationsListState::Changes starting;
    starting.isLoadingMore = true;
    setState(state().copyWith(starting));

    auto repository = m_repository;
    std::optional<PaginatedResult<QuotationModel>> result;
    std::exception_ptr failure;
    try {
        auto fetching =
            repository->list(filter.status, filter.search, filter.expiringSoon, nextPage);
        result = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    // A refresh began meanwhile (a new filter, a pull): this page is of the old list.
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    QuotationsListState::Changes done;
    done.isLoadingMore = false;
    if (result) {
        PagedRows<QuotationModel> rows = state().items;
        rows.append(result->data());
        done.items = std::move(rows);
        done.hasMore = result->meta().hasMore();
        done.page = nextPage;
    } else {
        done.error = describe(failure);
    }
    setState(state().copyWith(done));
}

void QuotationsListNotifier::setFilter(const QuotationsFilter &filter)
{
    if (filter == state().filter)
        return;
    QuotationsListState::Changes changes;
    changes.filter = filter;
    setState(state().copyWith(changes));
    m_tasks.start(refresh(), u"quotation list filter"_s);
}

const NotifierProvider<QuotationsListNotifier> quotationsListProvider(
    [](Ref &ref) {
        auto notifier =
            std::make_shared<QuotationsListNotifier>(ref.watch(quotationsRepositoryProvider));
        // Started here, owned by the list: it ends with it.
        notifier->startFirstLoad();
        return notifier;
    },
    ProviderOptions{u"quotationsListProvider"_s, true, quotationsStoreTags()});

const FutureProvider<QuotationStats> quotationsStatsProvider(
    [](Ref &ref) -> QCoro::Task<QuotationStats> {
        auto repository = ref.watch(quotationsRepositoryProvider);
        auto reading = repository->stats();
        co_return QuotationStats::fromJson(co_await std::move(reading));
    },
    ProviderOptions{u"quotationsStatsProvider"_s, true, quotationsStoreTags()});

const Family<QString, FutureProvider<QuotationModel>> quotationDetailProvider(
    [](Ref &ref, QString id) -> QCoro::Task<QuotationModel> {
        auto repository = ref.watch(quotationsRepositoryProvider);
        auto reading = repository->get(id);
        co_return co_await std::move(reading);
    },
    ProviderOptions{u"quotationDetailProvider"_s, true, quotationsStoreTags()});

const Family<QString, FutureProvider<QList<QuotationActivityEntry>>> quotationActivityProvider(
    [](Ref &ref, QString id) -> QCoro::Task<QList<QuotationActivityEntry>> {
        auto repository = ref.watch(quotationsRepositoryProvider);
        auto reading = repository->activity(id);
        co_return QuotationActivityEntry::listFromJson(co_await std::move(reading));
    },
    ProviderOptions{u"quotationActivityProvider"_s, true, quotationsStoreTags()});

const Provider<bool> canWriteQuotationsProvider(
    [](Ref &ref) {
        const AuthState auth = ref.watch(sessionContextProvider);
        return auth.isAdmin() || auth.hasPermission(u"quotations:write"_s);
    },
    ProviderOptions{u"canWriteQuotationsProvider"_s});

void refreshAfterQuotationWrite(ProviderContainer &container, const std::optional<QString> &id)
{
    container.invalidate(quotationsListProvider);
    container.invalidate(quotationsStatsProvider);
    if (id && !id->isEmpty())
        container.invalidate(quotationDetailProvider(*id));
}

} // namespace kelvra
