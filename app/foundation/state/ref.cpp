#include "foundation/state/ref.h"

#include <stdexcept>

namespace kelvra {

Ref::Ref(detail::EntryGraph &graph, detail::Entry &entry)
    : m_graph(&graph)
    , m_entry(&entry)
    , m_name(entry.name)
{}

void Ref::detach()
{
    m_graph = nullptr;
    m_entry = nullptr;
    m_alive.reset();
}

detail::Entry &Ref::current() const
{
    if (!m_entry)
        throw std::logic_error(m_name.toStdString() +
                               ": ref used after its build was invalidated or disposed");
    return *m_entry;
}

void Ref::onDispose(std::function<void()> fn)
{
    current().disposers.push_back(std::move(fn));
}

void Ref::invalidateSelf()
{
    // A build that is already gone has nothing left to invalidate (a late timer, say).
    if (m_entry)
        m_graph->invalidate(*m_entry);
}

ProviderContainer &Ref::container()
{
    current();
    return m_graph->container();
}

LifeToken Ref::lifeToken() const
{
    return LifeToken(m_alive);
}

} // namespace kelvra
