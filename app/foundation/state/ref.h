#pragma once
// What a build function gets: access to other entries, recording what this entry depends on,
// plus its clean-up hooks. A Ref belongs to one build; once that build is invalidated or the
// entry disposed, every call but lifeToken() throws std::logic_error. An async build that
// uses its ref after a co_await checks `ref.lifeToken()` (taken before the await) first.

#include "foundation/state/entry_graph.h"
#include "foundation/state/life_token.h"
#include "foundation/state/value_listener.h"

#include <QtCore/QString>

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace kelvra {

class ProviderContainer;
template<typename N> class NotifierProvider;

class Ref {
public:
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;

    // The value (a copy; a notifier's state); this entry rebuilds when it changes.
    template<typename P> typename P::Value watch(const P &provider);
    // The value without a dependency.
    template<typename P> typename P::Value read(const P &provider);
    template<typename N> std::shared_ptr<N> notifier(const NotifierProvider<N> &provider);
    // onChange(const V *prev, const V &next) while this build lasts.
    template<typename P, typename F>
    void listen(const P &provider, F onChange, bool fireImmediately = false);
    // Depends only on select(value): rebuilds when that part changes (it needs ==).
    template<typename P, typename Sel> auto watchSelect(const P &provider, Sel select);

    void onDispose(std::function<void()> fn);
    void invalidateSelf();
    ProviderContainer &container();
    // True until this build is invalidated or the entry disposed.
    LifeToken lifeToken() const;

private:
    friend class detail::EntryGraph;
    Ref(detail::EntryGraph &graph, detail::Entry &entry);
    void detach();
    detail::Entry &current() const;

    detail::EntryGraph *m_graph;
    detail::Entry *m_entry;
    QString m_name; // kept for the error text once detached
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

template<typename P> typename P::Value Ref::watch(const P &provider)
{
    detail::Entry &self = current();
    detail::EntryGraph::Batch batch(*m_graph);
    auto &dependency = m_graph->acquire(provider);
    m_graph->checkCycle(dependency);
    m_graph->watch(self, dependency);
    m_graph->ensureBuilt(dependency);
    return dependency.value();
}

template<typename P> typename P::Value Ref::read(const P &provider)
{
    current();
    detail::EntryGraph::Batch batch(*m_graph);
    auto &entry = m_graph->acquire(provider);
    m_graph->ensureBuilt(entry);
    return entry.value();
}

template<typename N> std::shared_ptr<N> Ref::notifier(const NotifierProvider<N> &provider)
{
    current();
    detail::EntryGraph::Batch batch(*m_graph);
    auto &entry = m_graph->acquire(provider);
    m_graph->ensureBuilt(entry);
    return entry.notifier();
}

template<typename P, typename F>
void Ref::listen(const P &provider, F onChange, bool fireImmediately)
{
    using V = typename P::Value;
    detail::Entry &self = current();
    detail::EntryGraph::Batch batch(*m_graph);
    auto &entry = m_graph->acquire(provider);
    m_graph->checkCycle(entry);
    try {
        m_graph->ensureBuilt(entry);
    } catch (...) {
        // Logged by the build; the listener hears from the first good value on.
    }
    auto &listener =
        m_graph->addListener(entry,
                             std::make_unique<detail::ValueListener<V, V>>(
                                 entry, [](const V &v) { return v; },
                                 std::function<void(const V *, const V &)>(std::move(onChange))),
                             &self);
    static_cast<detail::ValueListener<V, V> &>(listener).start(fireImmediately);
}

template<typename P, typename Sel> auto Ref::watchSelect(const P &provider, Sel select)
{
    using V = typename P::Value;
    using R = std::decay_t<std::invoke_result_t<Sel &, const V &>>;
    static_assert(std::equality_comparable<R>, "watchSelect needs a selection with ==");
    detail::Entry &self = current();
    detail::EntryGraph::Batch batch(*m_graph);
    auto &dependency = m_graph->acquire(provider);
    m_graph->checkCycle(dependency);
    try {
        m_graph->ensureBuilt(dependency);
    } catch (...) {
        m_graph->watch(self, dependency); // so a later good value rebuilds this entry
        throw;
    }
    R selected = select(dependency.value());
    m_graph->watch(self, dependency, [&dependency, select, selected]() mutable {
        return !(select(dependency.value()) == selected);
    });
    return selected;
}

} // namespace kelvra
