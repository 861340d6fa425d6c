#pragma once
// An entry whose build is a task; its value is AsyncValue<T>. A rebuild shows loading with the
// previous data; a completion that belongs to an older build, or arrives after the entry was
// disposed, is dropped without touching it. The task keeps its build function and Ref alive
// until it ends, so a build may use both after a co_await (check ref.lifeToken() first).

#include "foundation/state/async_value.h"
#include "foundation/state/entry.h"
#include "foundation/state/entry_graph.h"
#include "foundation/state/provider_base.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace kelvra {

namespace detail {

template<typename T> class FutureEntry final : public ValueEntry<AsyncValue<T>> {
public:
    using Build = std::function<QCoro::Task<T>(Ref &)>;

    FutureEntry(const ProviderBase &provider, std::shared_ptr<const Build> build)
        : ValueEntry<AsyncValue<T>>(provider)
        , m_build(std::move(build))
    {}

    const AsyncValue<T> &value() const override { return m_value; }

    void build(Ref &ref) override
    {
        m_value = m_value.hasValue() ? m_value.asLoadingWithPrevious() : AsyncValue<T>::loading();
        const quint64 generation = ++m_generation;
        std::optional<QCoro::Task<T>> task;
        try {
            task.emplace((*m_build)(ref));
        } catch (...) {
            m_value = m_value.withError(std::current_exception());
            return;
        }
        run(std::move(*task), m_alive, this, generation, m_build, this->ref);
    }

    void release() override { ++m_generation; }
    void forget() override { m_value = AsyncValue<T>::loading(); }

private:
    static QCoro::Task<> run(QCoro::Task<T> task, std::weak_ptr<bool> alive, FutureEntry *self,
                             quint64 generation,
                             [[maybe_unused]] std::shared_ptr<const Build> build,
                             [[maybe_unused]] std::shared_ptr<Ref> ref)
    {
        AsyncValue<T> outcome;
        try {
            outcome = AsyncValue<T>::data(co_await std::move(task));
        } catch (...) {
            outcome = AsyncValue<T>::error(std::current_exception());
        }
        if (alive.expired() || self->m_generation != generation)
            co_return;
        self->complete(std::move(outcome));
    }

    void complete(AsyncValue<T> outcome)
    {
        m_value = outcome.hasError() ? m_value.withError(outcome.error()) : std::move(outcome);
        this->graph->markChanged(*this);
    }

    std::shared_ptr<const Build> m_build;
    AsyncValue<T> m_value;
    quint64 m_generation = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace detail

template<typename T>
class FutureProvider : public detail::BuildingProvider<std::function<QCoro::Task<T>(Ref &)>> {
public:
    using Value = AsyncValue<T>;
    using Entry = detail::FutureEntry<T>;

    FutureProvider(std::function<QCoro::Task<T>(Ref &)> build, ProviderOptions options = {})
        : detail::BuildingProvider<std::function<QCoro::Task<T>(Ref &)>>(std::move(build),
                                                                         std::move(options))
    {}
};

} // namespace kelvra
