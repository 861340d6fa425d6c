#pragma once
// A state holder entry: the container owns a std::shared_ptr<N> (N derives from Notifier<S>).
// Watching or reading it gives the state S; notifier() gives the holder itself. When what its
// create function watched changes, the holder is released and a new one created.

#include "foundation/state/entry.h"
#include "foundation/state/notifier_base.h"
#include "foundation/state/provider_base.h"

#include <functional>
#include <memory>
#include <stdexcept>

namespace kelvra {

template<typename N> class NotifierProvider;

namespace detail {

template<typename N> class NotifierEntry final : public ValueEntry<typename N::State> {
public:
    using Build = std::function<std::shared_ptr<N>(Ref &)>;

    NotifierEntry(const ProviderBase &provider, std::shared_ptr<const Build> build)
        : ValueEntry<typename N::State>(provider)
        , m_build(std::move(build))
    {}
    ~NotifierEntry() override { release(); }

    const typename N::State &value() const override { return m_notifier->state(); }
    const std::shared_ptr<N> &notifier() const { return m_notifier; }

    void build(Ref &ref) override
    {
        auto created = (*m_build)(ref);
        if (!created)
            throw std::logic_error(this->name.toStdString() + ": create returned no notifier");
        m_notifier = std::move(created);
        static_cast<NotifierBase &>(*m_notifier).attach(*this);
    }

    void release() override
    {
        if (!m_notifier)
            return;
        static_cast<NotifierBase &>(*m_notifier).detach();
        m_notifier.reset();
    }

private:
    std::shared_ptr<const Build> m_build;
    std::shared_ptr<N> m_notifier;
};

} // namespace detail

template<typename N>
class NotifierProvider : public detail::BuildingProvider<std::function<std::shared_ptr<N>(Ref &)>> {
public:
    using Value = typename N::State;
    using Entry = detail::NotifierEntry<N>;

    NotifierProvider(std::function<std::shared_ptr<N>(Ref &)> create, ProviderOptions options = {})
        : detail::BuildingProvider<std::function<std::shared_ptr<N>(Ref &)>>(std::move(create),
                                                                             std::move(options))
    {}
};

} // namespace kelvra
