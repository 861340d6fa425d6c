#pragma once
// An entry fed by a source that pushes values; its value is AsyncValue<T>, loading until the
// first push. The build connects the source to the sink and tears it down in ref.onDispose.
// A sink from an older build goes quiet once that build is invalidated.

#include "foundation/state/async_value.h"
#include "foundation/state/entry.h"
#include "foundation/state/entry_graph.h"
#include "foundation/state/provider_base.h"

#include <concepts>
#include <functional>
#include <memory>

namespace kelvra {

template<typename T> class StreamSink;

namespace detail {

template<typename T> class StreamEntry;

template<typename T> struct StreamTarget {
    StreamEntry<T> *entry;
};

template<typename T> class StreamEntry final : public ValueEntry<AsyncValue<T>> {
public:
    using Build = std::function<void(Ref &, StreamSink<T>)>;

    StreamEntry(const ProviderBase &provider, std::shared_ptr<const Build> build)
        : ValueEntry<AsyncValue<T>>(provider)
        , m_build(std::move(build))
    {}

    const AsyncValue<T> &value() const override { return m_value; }

    void build(Ref &ref) override
    {
        m_value = m_value.hasValue() ? m_value.asLoadingWithPrevious() : AsyncValue<T>::loading();
        m_target = std::make_shared<StreamTarget<T>>(StreamTarget<T>{this});
        try {
            (*m_build)(ref, StreamSink<T>(m_target));
        } catch (...) {
            m_value = m_value.withError(std::current_exception());
        }
    }

    void release() override { m_target.reset(); }
    void forget() override { m_value = AsyncValue<T>::loading(); }

    void push(AsyncValue<T> next)
    {
        if constexpr (std::equality_comparable<AsyncValue<T>>) {
            if (next == m_value)
                return;
        }
        m_value = std::move(next);
        this->graph->markChanged(*this);
    }
    const AsyncValue<T> &current() const { return m_value; }

private:
    std::shared_ptr<const Build> m_build;
    AsyncValue<T> m_value;
    std::shared_ptr<StreamTarget<T>> m_target;
};

} // namespace detail

template<typename T> class StreamSink {
public:
    void add(T v) const
    {
        if (const auto target = m_target.lock())
            target->entry->push(AsyncValue<T>::data(std::move(v)));
    }
    // Keeps the last value beside the error.
    void addError(std::exception_ptr e) const
    {
        if (const auto target = m_target.lock())
            target->entry->push(target->entry->current().withError(std::move(e)));
    }

private:
    friend class detail::StreamEntry<T>;
    explicit StreamSink(std::weak_ptr<detail::StreamTarget<T>> target)
        : m_target(std::move(target))
    {}

    std::weak_ptr<detail::StreamTarget<T>> m_target;
};

template<typename T>
class StreamProvider : public detail::BuildingProvider<std::function<void(Ref &, StreamSink<T>)>> {
public:
    using Value = AsyncValue<T>;
    using Entry = detail::StreamEntry<T>;

    StreamProvider(std::function<void(Ref &, StreamSink<T>)> build, ProviderOptions options = {})
        : detail::BuildingProvider<std::function<void(Ref &, StreamSink<T>)>>(std::move(build),
                                                                              std::move(options))
    {}
};

} // namespace kelvra
