#pragma once
// The container's record of one provider: what it watched, who watches it, its listeners and
// its clean-up callbacks. EntryGraph owns the rules; a typed entry per provider kind only
// builds, drops and hands out its value.

#include "foundation/state/provider_base.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace kelvra {
class Ref;
}

namespace kelvra::detail {

class Entry;
class EntryGraph;

// Entries are ordered by creation so cascades and disposal run in a stable order.
struct BySequence {
    bool operator()(const Entry *a, const Entry *b) const;
};

// Something told when an entry's value changed.
class Listener {
public:
    virtual ~Listener() = default;
    virtual void notify() = 0;

    quint64 id = 0;
    quint64 ownerId = 0; // the entry that registered it through Ref::listen, 0 for a Subscription
};

// How a dependent watches one entry: wholly, or through selections that report their change.
struct Edge {
    bool whole = false;
    std::vector<std::function<bool()>> selectionChanged;
};

class Entry {
public:
    explicit Entry(const ProviderBase &provider);
    virtual ~Entry();
    Entry(const Entry &) = delete;
    Entry &operator=(const Entry &) = delete;

    // Computes the value; may throw. `ref` belongs to this build only.
    virtual void build(Ref &ref) = 0;
    // Drops the value of the last build (a notifier is released here).
    virtual void release() = 0;
    // Also forgets what is kept for the next build (async entries keep their last data).
    virtual void forget() {}

    const quint64 providerId;
    const QString name;
    const QStringList tags;
    const bool autoDispose;

    EntryGraph *graph = nullptr;
    quint64 sequence = 0;

    bool stale = true; // holds no built value: never built, or invalidated since
    bool building = false;
    bool dirtyWhileBuilding = false;
    bool forgetWhenDirty = false;
    quint64 version = 0;       // bumped whenever the value changes
    quint64 alwaysVersion = 0; // the version whose listeners hear it even when equal
    std::exception_ptr error;

    std::shared_ptr<Ref> ref;
    std::map<Entry *, Edge, BySequence> dependencies;
    std::set<Entry *, BySequence> dependents;
    std::vector<std::unique_ptr<Listener>> listeners;
    std::vector<std::pair<quint64, quint64>> ownedListeners; // (entry, listener) it registered
    std::vector<std::function<void()>> disposers;
};

inline bool BySequence::operator()(const Entry *a, const Entry *b) const
{
    return a->sequence < b->sequence;
}

template<typename V> class ValueEntry : public Entry {
public:
    using Entry::Entry;
    // Valid only while the entry is built without error.
    virtual const V &value() const = 0;
};

} // namespace kelvra::detail
