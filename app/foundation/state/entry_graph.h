#pragma once
// The container's type-erased core: entries keyed by provider id, the watch graph between
// them, and the rules for building, invalidating, notifying and disposing.
//
// A change marks every dependent stale at once (so a read right after sees the new value),
// then listened entries are rebuilt and listeners told from one queue, outside any build. A
// listener that changes state only adds to that queue, so nothing recurses. Auto-dispose
// entries are swept from the event loop, never inside the call that dropped their last user.

#include "foundation/state/entry.h"

#include <any>
#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QObject;

namespace kelvra {
class ProviderContainer;
}

namespace kelvra::detail {

class EntryGraph {
public:
    explicit EntryGraph(ProviderContainer &container);
    // Disposes every entry, dependents before what they depend on.
    ~EntryGraph();
    EntryGraph(const EntryGraph &) = delete;
    EntryGraph &operator=(const EntryGraph &) = delete;

    ProviderContainer &container() const { return m_container; }

    // Runs queued rebuilds and notifications when a public operation ends.
    class Batch {
    public:
        explicit Batch(EntryGraph &graph)
            : m_graph(graph)
        {}
        ~Batch() { m_graph.flush(); }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        EntryGraph &m_graph;
    };

    template<typename P> typename P::Entry &acquire(const P &provider);
    Entry *find(quint64 providerId) const;

    // `build` is a std::shared_ptr<const P::Build>; refused once the entry exists.
    void setOverride(const ProviderBase &provider, std::any build);

    // Builds a stale entry and rethrows a failed build. Throws std::logic_error on a cycle.
    void ensureBuilt(Entry &entry);
    void checkCycle(const Entry &entry) const;
    // Records that `dependent` watches `dependency`, wholly or through one selection.
    void watch(Entry &dependent, Entry &dependency, std::function<bool()> selectionChanged = {});

    // `forget` also drops data kept for the next build, through the whole cascade.
    void invalidate(Entry &entry, bool forget = false);
    void invalidateTagged(const QString &tag);
    // The entry's value changed in place (notifier state, async completion, stream value).
    void markChanged(Entry &entry, bool always = false);

    Listener &addListener(Entry &entry, std::unique_ptr<Listener> listener, Entry *owner);
    void removeListener(quint64 entryId, quint64 listenerId);

    void flush();

private:
    struct Check {
        quint64 source;
        quint64 dependent;
        bool forget;
    };

    Entry &insert(std::unique_ptr<Entry> entry);
    const std::any *overrideFor(quint64 providerId) const;
    void build(Entry &entry);
    void markStale(Entry &entry, bool forget);
    void invalidateDependents(Entry &entry, bool forget);
    void teardown(Entry &entry);
    void processChecks();
    void notifyListeners(Entry &entry);
    void scheduleSweep(Entry &entry);
    void sweep();
    bool isUnused(const Entry &entry) const;
    void dispose(Entry &entry);
    void disposeAll();

    ProviderContainer &m_container;
    std::unordered_map<quint64, std::unique_ptr<Entry>> m_entries;
    std::unordered_map<quint64, std::any> m_overrides;
    quint64 m_nextSequence = 0;
    quint64 m_nextListenerId = 0;

    std::vector<Entry *> m_buildStack;
    std::deque<Check> m_checks;
    std::deque<quint64> m_rebuilds;
    std::deque<quint64> m_notifications;
    std::deque<quint64> m_sweepCandidates;
    bool m_checking = false;
    bool m_flushing = false;
    bool m_sweepPosted = false;
    bool m_destroying = false;
    std::unique_ptr<QObject> m_context; // cancels a posted sweep when the graph goes
};

template<typename P> typename P::Entry &EntryGraph::acquire(const P &provider)
{
    using E = typename P::Entry;
    if (Entry *existing = find(provider.id()))
        return static_cast<E &>(*existing);
    auto build = provider.buildFunction();
    if (const std::any *replaced = overrideFor(provider.id()))
        build = std::any_cast<decltype(build)>(*replaced);
    return static_cast<E &>(insert(std::make_unique<E>(provider, std::move(build))));
}

} // namespace kelvra::detail
