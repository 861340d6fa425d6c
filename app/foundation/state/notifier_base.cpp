#include "foundation/state/notifier_base.h"

#include "foundation/state/entry_graph.h"

namespace kelvra::detail {

NotifierBase::NotifierBase() = default;

NotifierBase::~NotifierBase() = default;

void NotifierBase::notifyChanged(bool always)
{
    if (m_entry)
        m_entry->graph->markChanged(*m_entry, always);
}

void NotifierBase::attach(Entry &entry)
{
    m_entry = &entry;
}

void NotifierBase::detach()
{
    m_entry = nullptr;
    m_alive.reset();
}

} // namespace kelvra::detail
