#include "features/orders/state/assign_customer_search.h"

#include "features/orders/state/order_fulfillment_actions.h"
#include "features/orders/state/order_fulfillment_rules.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"

using namespace Qt::StringLiterals;

namespace kelvra {

AssignCustomerSearch::AssignCustomerSearch(ProviderContainer &container)
    : m_container(container)
{}

AssignCustomerSearch::~AssignCustomerSearch()
{
    m_tasks.end();
}

void AssignCustomerSearch::resultsChanged()
{
    if (onResults)
        onResults();
}

void AssignCustomerSearch::busyChanged()
{
    if (onBusy)
        onBusy();
}

void AssignCustomerSearch::search(const QString &typed, bool whileSearching)
{
    if (!whileSearching && isSearching())
        return;
    const std::optional<QString> query = customerSearchQuery(typed);
    if (!query) {
        m_results.clear();
        resultsChanged();
        busyChanged();
        return;
    }
    m_tasks.start(searchFor(*query), u"[Orders] customer search"_s);
}

QCoro::Task<> AssignCustomerSearch::searchFor(QString query)
{
    const TaskScope::Token open = m_tasks.token();
    const LatestLoad::Ticket ticket = m_loads.begin();
    ++m_searching;
    busyChanged();
    const auto actions = m_container.read(orderFulfillmentActionsProvider);
    std::optional<QList<CustomerModel>> found;
    std::exception_ptr failure;
    try {
        auto searching = actions->searchCustomers(query);
        found = co_await std::move(searching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!open)
        co_return;
    --m_searching;
    if (m_loads.isLatest(ticket)) {
        if (failure && onFailure)
            onFailure(u"Customer search failed: "_s + describe(failure));
        else if (!failure)
            m_results = *found;
        resultsChanged();
    }
    busyChanged();
}

void AssignCustomerSearch::select(int index)
{
    if (index < 0 || index >= m_results.size())
        return;
    m_selected = m_results.at(index);
    resultsChanged();
    busyChanged();
}

} // namespace kelvra
