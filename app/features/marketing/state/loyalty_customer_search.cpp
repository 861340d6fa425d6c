#include "features/marketing/state/loyalty_customer_search.h"

#include "data/repositories/customer_repository.h"
#include "features/marketing/state/loyalty_management_provider.h"
#include "foundation/state/provider_container.h"
#include "session/entries/customer_repository_provider.h"

#include <QtCore/QStringList>

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

LoyaltyCustomerSearch::LoyaltyCustomerSearch(ProviderContainer &container,
                                             std::function<void()> changed)
    : m_repository(container.read(customerRepositoryProvider))
    , m_changed(std::move(changed))
{}

LoyaltyCustomerSearch::~LoyaltyCustomerSearch()
{
    m_tasks.end();
}

void LoyaltyCustomerSearch::setText(const QString &text)
{
    LoyaltyCustomerSearchState next = m_state;
    next.text = text;
    publish(std::move(next));
    if (text.trimmed().size() >= kMinimumLength)
        search();
}

void LoyaltyCustomerSearch::search()
{
    const QString query = m_state.text.trimmed();
    if (query.size() < kMinimumLength) {
        // Whatever is under way no longer counts.
        m_loads.begin();
        LoyaltyCustomerSearchState next = m_state;
        next.results.clear();
        next.searching = false;
        next.error.reset();
        publish(std::move(next));
        return;
    }
    m_tasks.start(run(query), u"loyalty customer search"_s);
}

QCoro::Task<> LoyaltyCustomerSearch::run(QString query)
{
    const TaskScope::Token open = m_tasks.token();
    const LatestLoad::Ticket ticket = m_loads.begin();
    LoyaltyCustomerSearchState searching = m_state;
    searching.searching = true;
    searching.error.reset();
    publish(std::move(searching));

    const auto repository = m_repository;
    QList<CustomerModel> found;
    std::exception_ptr failure;
    try {
        auto asking = repository->searchCustomers(kLimit, query);
        found = co_await std::move(asking);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!open || !m_loads.isLatest(ticket))
        co_return;
    LoyaltyCustomerSearchState done = m_state;
    done.searching = false;
    if (failure) {
        done.results.clear();
        done.error = LoyaltyManagementNotifier::cleanError(failure);
    } else {
        done.results = std::move(found);
    }
    publish(std::move(done));
}

QString LoyaltyCustomerSearch::emptyMessage() const
{
    if (m_state.error || !m_state.results.isEmpty())
        return {};
    if (m_state.text.trimmed().size() < kMinimumLength)
        return u"Enter at least 2 characters."_s;
    if (m_state.searching)
        return u"Searching..."_s;
    return u"No customers found."_s;
}

QString LoyaltyCustomerSearch::contactLine(const CustomerModel &customer)
{
    QStringList parts;
    for (const std::optional<QString> &part : {customer.email(), customer.phone()}) {
        if (part && !part->isEmpty())
            parts << *part;
    }
    return parts.join(u" • "_s);
}

QString LoyaltyCustomerSearch::initial(const QString &name)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? u"?"_s : trimmed.left(1).toUpper();
}

void LoyaltyCustomerSearch::publish(LoyaltyCustomerSearchState next)
{
    if (next == m_state)
        return;
    m_state = std::move(next);
    if (m_changed)
        m_changed();
}

} // namespace kelvra
