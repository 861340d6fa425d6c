#include "foundation/state/subscription.h"

#include "foundation/state/entry_graph.h"

#include <utility>

namespace kelvra {

Subscription::Subscription(std::weak_ptr<detail::EntryGraph> graph, quint64 entryId,
                           quint64 listenerId)
    : m_graph(std::move(graph))
    , m_entryId(entryId)
    , m_listenerId(listenerId)
{}

Subscription::Subscription(Subscription &&other) noexcept
    : m_graph(std::exchange(other.m_graph, {}))
    , m_entryId(other.m_entryId)
    , m_listenerId(other.m_listenerId)
{}

Subscription &Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        close();
        m_graph = std::exchange(other.m_graph, {});
        m_entryId = other.m_entryId;
        m_listenerId = other.m_listenerId;
    }
    return *this;
}

Subscription::~Subscription()
{
    close();
}

void Subscription::close()
{
    if (const auto graph = std::exchange(m_graph, {}).lock())
        graph->removeListener(m_entryId, m_listenerId);
}

} // namespace kelvra
