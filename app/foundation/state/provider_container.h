#pragma once
// Owns every entry: created lazily on first read, watch or listen; kept for the container's
// life unless auto-dispose; all disposed with it, dependents before what they depend on.
// Single-threaded: use it from the UI thread only.
//
//   ProviderContainer container;
//   auto sub = container.listen(cartProvider, [](const Cart *prev, const Cart &next) { ... });
//   container.notifier(cartProvider)->addLine(line);

#include "foundation/state/entry_graph.h"
#include "foundation/state/subscription.h"
#include "foundation/state/value_listener.h"

#include <any>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace kelvra {

template<typename N> class NotifierProvider;

class ProviderContainer {
public:
    ProviderContainer();
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer &) = delete;
    ProviderContainer &operator=(const ProviderContainer &) = delete;

    // The value (a notifier's state); rethrows a failed build.
    template<typename P> typename P::Value read(const P &provider);
    template<typename N> std::shared_ptr<N> notifier(const NotifierProvider<N> &provider);

    // onChange(const V *prev, const V &next) whenever the value changes (by == when V has it,
    // else on every rebuild); prev is null for the first value when fireImmediately.
    template<typename P, typename F>
    [[nodiscard]] Subscription listen(const P &provider, F onChange, bool fireImmediately = false);
    // onChange(const R *prev, const R &next) only when select(value) changes.
    template<typename P, typename Sel, typename F>
    [[nodiscard]] Subscription listenSelect(const P &provider, Sel select, F onChange);

    // Runs the entry's onDispose callbacks, cascades to its dependents, and rebuilds it at once
    // when listened (else on the next read). A Family invalidates every member.
    template<typename P> void invalidate(const P &provider);
    template<typename P> typename P::Value refresh(const P &provider);
    // Discards every live entry with the tag, and their dependents; async entries among them
    // forget their previous data too, so nothing of the old scope shows while reloading.
    void invalidateTagged(const QString &tag);

    // True while the entry holds a built value (created and not invalidated or disposed since).
    template<typename P> bool exists(const P &provider) const;

    // For tests: replaces the build of `provider` before its first use.
    template<typename P, typename B> void overrideProvider(const P &provider, B build);

private:
    template<typename P, typename R>
    Subscription subscribe(const P &provider, std::function<R(const typename P::Value &)> select,
                           std::function<void(const R *, const R &)> onChange,
                           bool fireImmediately);

    std::shared_ptr<detail::EntryGraph> m_graph;
};

template<typename P> typename P::Value ProviderContainer::read(const P &provider)
{
    detail::EntryGraph::Batch batch(*m_graph);
    auto &entry = m_graph->acquire(provider);
    m_graph->ensureBuilt(entry);
    return entry.value();
}

template<typename N>
std::shared_ptr<N> ProviderContainer::notifier(const NotifierProvider<N> &provider)
{
    detail::EntryGraph::Batch batch(*m_graph);
    auto &entry = m_graph->acquire(provider);
    m_graph->ensureBuilt(entry);
    return entry.notifier();
}

template<typename P, typename R>
Subscription ProviderContainer::subscribe(const P &provider,
                                          std::function<R(const typename P::Value &)> select,
                                          std::function<void(const R *, const R &)> onChange,
                                          bool fireImmediately)
{
    using V = typename P::Value;
    detail::EntryGraph::Batch batch(*m_graph);
    auto &entry = m_graph->acquire(provider);
    try {
        m_graph->ensureBuilt(entry);
    } catch (...) {
        // Logged by the build; the listener hears from the first good value on.
    }
    auto &listener = m_graph->addListener(entry,
                                          std::make_unique<detail::ValueListener<V, R>>(
                                              entry, std::move(select), std::move(onChange)),
                                          nullptr);
    Subscription subscription(m_graph, entry.providerId, listener.id);
    static_cast<detail::ValueListener<V, R> &>(listener).start(fireImmediately);
    return subscription;
}

template<typename P, typename F>
Subscription ProviderContainer::listen(const P &provider, F onChange, bool fireImmediately)
{
    using V = typename P::Value;
    return subscribe<P, V>(
        provider, [](const V &v) { return v; },
        std::function<void(const V *, const V &)>(std::move(onChange)), fireImmediately);
}

template<typename P, typename Sel, typename F>
Subscription ProviderContainer::listenSelect(const P &provider, Sel select, F onChange)
{
    using V = typename P::Value;
    using R = std::decay_t<std::invoke_result_t<Sel &, const V &>>;
    return subscribe<P, R>(provider, std::function<R(const V &)>(std::move(select)),
                           std::function<void(const R *, const R &)>(std::move(onChange)), false);
}

template<typename P> void ProviderContainer::invalidate(const P &provider)
{
    if constexpr (requires { P::isFamily; }) {
        detail::EntryGraph::Batch batch(*m_graph);
        provider.forEachMember([this](const auto &member) { this->invalidate(member); });
    } else if (detail::Entry *entry = m_graph->find(provider.id())) {
        m_graph->invalidate(*entry);
    }
}

template<typename P> typename P::Value ProviderContainer::refresh(const P &provider)
{
    detail::EntryGraph::Batch batch(*m_graph);
    invalidate(provider);
    return read(provider);
}

template<typename P> bool ProviderContainer::exists(const P &provider) const
{
    const detail::Entry *entry = m_graph->find(provider.id());
    return entry && !entry->stale;
}

template<typename P, typename B>
void ProviderContainer::overrideProvider(const P &provider, B build)
{
    using Build = typename P::Build;
    m_graph->setOverride(provider, std::any(std::shared_ptr<const Build>(
                                       std::make_shared<const Build>(std::move(build)))));
}

} // namespace kelvra
