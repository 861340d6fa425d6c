#include "foundation/state/entry_graph.h"

#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/utils/log.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <algorithm>
#include <stdexcept>

namespace kelvra::detail {

namespace {
std::string text(const QString &s)
{
    return s.toStdString();
}
} // namespace

EntryGraph::EntryGraph(ProviderContainer &container)
    : m_container(container)
    , m_context(std::make_unique<QObject>())
{}

EntryGraph::~EntryGraph()
{
    disposeAll();
}

Entry *EntryGraph::find(quint64 providerId) const
{
    const auto it = m_entries.find(providerId);
    return it == m_entries.end() ? nullptr : it->second.get();
}

Entry &EntryGraph::insert(std::unique_ptr<Entry> entry)
{
    if (m_destroying)
        throw std::logic_error(text(entry->name + QStringLiteral(" used while the container is "
                                                                 "being disposed")));
    entry->graph = this;
    entry->sequence = ++m_nextSequence;
    Entry &added = *entry;
    m_entries.emplace(added.providerId, std::move(entry));
    // Read once and never watched: an auto-dispose entry goes again on the next sweep.
    scheduleSweep(added);
    return added;
}

void EntryGraph::setOverride(const ProviderBase &provider, std::any build)
{
    if (find(provider.id()))
        throw std::logic_error(text(provider.name() + QStringLiteral(" overridden after its "
                                                                     "first use")));
    m_overrides[provider.id()] = std::move(build);
}

const std::any *EntryGraph::overrideFor(quint64 providerId) const
{
    const auto it = m_overrides.find(providerId);
    return it == m_overrides.end() ? nullptr : &it->second;
}

void EntryGraph::checkCycle(const Entry &entry) const
{
    if (!entry.building)
        return;
    QStringList names;
    auto it = std::find(m_buildStack.begin(), m_buildStack.end(), &entry);
    for (; it != m_buildStack.end(); ++it)
        names << (*it)->name;
    names << entry.name;
    throw std::logic_error(
        text(QStringLiteral("Cycle between providers: ") + names.join(QStringLiteral(" -> "))));
}

void EntryGraph::ensureBuilt(Entry &entry)
{
    checkCycle(entry);
    // A build that changed what it had read is out of date at once: build again, within reason.
    constexpr int maxRounds = 100;
    for (int round = 0; entry.stale; ++round) {
        if (round == maxRounds)
            throw std::logic_error(text(entry.name + QStringLiteral(" keeps changing what it "
                                                                    "watches while building")));
        build(entry);
    }
    if (entry.error)
        std::rethrow_exception(entry.error);
}

void EntryGraph::build(Entry &entry)
{
    entry.ref = std::shared_ptr<Ref>(new Ref(*this, entry));
    const auto ref = entry.ref;
    entry.building = true;
    entry.error = nullptr;
    m_buildStack.push_back(&entry);
    try {
        entry.build(*ref);
    } catch (...) {
        entry.error = std::current_exception();
        qCWarning(lcState).noquote()
            << "[State]" << entry.name << "failed to build:" << describe(entry.error);
    }
    m_buildStack.pop_back();
    entry.building = false;
    entry.stale = false;
    ++entry.version;
    if (!entry.listeners.empty())
        m_notifications.push_back(entry.providerId);
    if (entry.dirtyWhileBuilding) {
        // Something it read changed under it: this value is already out of date.
        entry.dirtyWhileBuilding = false;
        markStale(entry, std::exchange(entry.forgetWhenDirty, false));
        processChecks();
    }
}

void EntryGraph::watch(Entry &dependent, Entry &dependency, std::function<bool()> selectionChanged)
{
    if (&dependent == &dependency)
        throw std::logic_error(text(QStringLiteral("Cycle between providers: ") + dependent.name +
                                    QStringLiteral(" -> ") + dependent.name));
    Edge &edge = dependent.dependencies[&dependency];
    dependency.dependents.insert(&dependent);
    if (selectionChanged)
        edge.selectionChanged.push_back(std::move(selectionChanged));
    else
        edge.whole = true;
}

void EntryGraph::invalidate(Entry &entry, bool forget)
{
    Batch batch(*this);
    markStale(entry, forget);
    processChecks();
}

void EntryGraph::invalidateTagged(const QString &tag)
{
    Batch batch(*this);
    std::vector<Entry *> tagged;
    for (const auto &[id, entry] : m_entries) {
        if (entry->tags.contains(tag))
            tagged.push_back(entry.get());
    }
    std::sort(tagged.begin(), tagged.end(), BySequence());
    // Discarded, not just rebuilt: no data of the old session may show while reloading.
    for (Entry *entry : tagged)
        markStale(*entry, true);
    processChecks();
}

// Whole-value dependents go stale at once; select dependents are checked once the batch
// settles, so they rebuild only when their selected part changed.
void EntryGraph::invalidateDependents(Entry &entry, bool forget)
{
    const auto dependents = entry.dependents;
    for (Entry *dependent : dependents) {
        const auto edge = dependent->dependencies.find(&entry);
        if (edge == dependent->dependencies.end())
            continue;
        if (edge->second.whole)
            markStale(*dependent, forget);
        else
            m_checks.push_back({entry.providerId, dependent->providerId, forget});
    }
}

void EntryGraph::markChanged(Entry &entry, bool always)
{
    if (entry.building || entry.stale || m_destroying)
        return; // a build in progress publishes its own result
    Batch batch(*this);
    ++entry.version;
    if (always)
        entry.alwaysVersion = entry.version;
    invalidateDependents(entry, false);
    if (!entry.listeners.empty())
        m_notifications.push_back(entry.providerId);
    processChecks();
}

void EntryGraph::markStale(Entry &entry, bool forget)
{
    if (entry.building) {
        entry.dirtyWhileBuilding = true;
        entry.forgetWhenDirty = entry.forgetWhenDirty || forget;
        return;
    }
    if (entry.stale) {
        if (forget)
            entry.forget();
        return;
    }
    entry.stale = true;
    teardown(entry);
    if (forget)
        entry.forget();
    invalidateDependents(entry, forget);
    if (!entry.listeners.empty())
        m_rebuilds.push_back(entry.providerId);
}

void EntryGraph::teardown(Entry &entry)
{
    if (entry.ref) {
        entry.ref->detach();
        entry.ref.reset();
    }
    const auto disposers = std::exchange(entry.disposers, {});
    for (const auto &dispose : disposers) {
        try {
            dispose();
        } catch (...) {
            qCWarning(lcState).noquote()
                << "[State]" << entry.name
                << "onDispose failed:" << describe(std::current_exception());
        }
    }
    const auto owned = std::exchange(entry.ownedListeners, {});
    for (const auto &[entryId, listenerId] : owned)
        removeListener(entryId, listenerId);
    const auto dependencies = std::exchange(entry.dependencies, {});
    for (const auto &[dependency, edge] : dependencies) {
        dependency->dependents.erase(&entry);
        scheduleSweep(*dependency);
    }
    entry.release();
    entry.error = nullptr;
}

void EntryGraph::processChecks()
{
    if (m_checking)
        return;
    m_checking = true;
    while (!m_checks.empty()) {
        const Check check = m_checks.front();
        m_checks.pop_front();
        Entry *source = find(check.source);
        Entry *dependent = find(check.dependent);
        if (!source || !dependent || dependent->stale)
            continue;
        const auto edge = dependent->dependencies.find(source);
        if (edge == dependent->dependencies.end())
            continue;
        bool changed = true;
        try {
            ensureBuilt(*source);
            const auto &selections = edge->second.selectionChanged;
            changed = std::any_of(selections.begin(), selections.end(),
                                  [](const auto &selectionChanged) { return selectionChanged(); });
        } catch (...) {
            // No value to compare: let the dependent rebuild and meet the failure itself.
        }
        if (changed)
            markStale(*dependent, check.forget);
    }
    m_checking = false;
}

Listener &EntryGraph::addListener(Entry &entry, std::unique_ptr<Listener> listener, Entry *owner)
{
    listener->id = ++m_nextListenerId;
    listener->ownerId = owner ? owner->providerId : 0;
    if (owner)
        owner->ownedListeners.emplace_back(entry.providerId, listener->id);
    entry.listeners.push_back(std::move(listener));
    return *entry.listeners.back();
}

void EntryGraph::removeListener(quint64 entryId, quint64 listenerId)
{
    Entry *entry = find(entryId);
    if (!entry)
        return;
    auto &listeners = entry->listeners;
    const auto it = std::find_if(listeners.begin(), listeners.end(),
                                 [listenerId](const auto &l) { return l->id == listenerId; });
    if (it == listeners.end())
        return;
    listeners.erase(it);
    scheduleSweep(*entry);
}

void EntryGraph::flush()
{
    if (m_flushing || !m_buildStack.empty() || m_destroying)
        return;
    m_flushing = true;
    for (;;) {
        if (!m_rebuilds.empty()) {
            Entry *entry = find(m_rebuilds.front());
            m_rebuilds.pop_front();
            if (entry && entry->stale && !entry->listeners.empty()) {
                try {
                    ensureBuilt(*entry);
                } catch (...) {
                    // Logged by the build; its listeners keep their last value.
                }
            }
            continue;
        }
        if (!m_notifications.empty()) {
            Entry *entry = find(m_notifications.front());
            m_notifications.pop_front();
            if (entry)
                notifyListeners(*entry);
            continue;
        }
        break;
    }
    m_flushing = false;
}

void EntryGraph::notifyListeners(Entry &entry)
{
    // Callbacks may add or close listeners: walk a copy of the ids.
    std::vector<quint64> ids;
    ids.reserve(entry.listeners.size());
    for (const auto &listener : entry.listeners)
        ids.push_back(listener->id);
    for (const quint64 id : ids) {
        const auto it = std::find_if(entry.listeners.begin(), entry.listeners.end(),
                                     [id](const auto &l) { return l->id == id; });
        if (it == entry.listeners.end())
            continue;
        try {
            (*it)->notify();
        } catch (...) {
            qCWarning(lcState).noquote() << "[State] a listener of" << entry.name
                                         << "failed:" << describe(std::current_exception());
        }
    }
}

void EntryGraph::scheduleSweep(Entry &entry)
{
    if (!entry.autoDispose || m_destroying)
        return;
    m_sweepCandidates.push_back(entry.providerId);
    if (m_sweepPosted)
        return;
    m_sweepPosted = true;
    QTimer::singleShot(0, m_context.get(), [this] { sweep(); });
}

void EntryGraph::sweep()
{
    // m_sweepPosted stays set so entries freed by this sweep are handled in the same pass.
    while (!m_sweepCandidates.empty()) {
        Entry *entry = find(m_sweepCandidates.front());
        m_sweepCandidates.pop_front();
        if (entry && isUnused(*entry))
            dispose(*entry);
    }
    m_sweepPosted = false;
}

bool EntryGraph::isUnused(const Entry &entry) const
{
    return entry.autoDispose && entry.listeners.empty() && entry.dependents.empty() &&
           !entry.building;
}

void EntryGraph::dispose(Entry &entry)
{
    teardown(entry);
    // Only a forced disposal (a cycle, at the end) leaves dependents that still point here.
    for (Entry *dependent : entry.dependents)
        dependent->dependencies.erase(&entry);
    // Erase first: the entry's destructor may run user code that looks entries up.
    const auto it = m_entries.find(entry.providerId);
    std::unique_ptr<Entry> gone = std::move(it->second);
    m_entries.erase(it);
}

void EntryGraph::disposeAll()
{
    m_destroying = true;
    const auto users = [](const Entry &entry) {
        return !entry.dependents.empty() ||
               std::any_of(entry.listeners.begin(), entry.listeners.end(),
                           [](const auto &l) { return l->ownerId != 0; });
    };
    while (!m_entries.empty()) {
        // The newest entry nothing else uses; on a cycle, simply the newest.
        Entry *next = nullptr;
        Entry *newest = nullptr;
        for (const auto &[id, entry] : m_entries) {
            if (!newest || entry->sequence > newest->sequence)
                newest = entry.get();
            if (!users(*entry) && (!next || entry->sequence > next->sequence))
                next = entry.get();
        }
        if (!next) {
            qCWarning(lcState).noquote()
                << "[State] entries use each other; disposing" << newest->name << "first";
            next = newest;
        }
        dispose(*next);
    }
}

} // namespace kelvra::detail
