#include "foundation/state/provider_container.h"

namespace kelvra {

ProviderContainer::ProviderContainer()
    : m_graph(std::make_shared<detail::EntryGraph>(*this))
{}

ProviderContainer::~ProviderContainer()
{
    // Subscriptions still open hold only weak handles: they go quiet from here on.
    m_graph.reset();
}

void ProviderContainer::invalidateTagged(const QString &tag)
{
    m_graph->invalidateTagged(tag);
}

} // namespace kelvra
