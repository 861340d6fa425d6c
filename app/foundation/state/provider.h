#pragma once
// A value computed from other entries, rebuilt when something it watched changes or when it
// is invalidated. A failed build is kept and rethrown to readers until the next rebuild.

#include "foundation/state/entry.h"
#include "foundation/state/provider_base.h"

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

namespace detail {

template<typename T> class ProviderEntry final : public ValueEntry<T> {
public:
    using Build = std::function<T(Ref &)>;

    ProviderEntry(const ProviderBase &provider, std::shared_ptr<const Build> build)
        : ValueEntry<T>(provider)
        , m_build(std::move(build))
    {}

    const T &value() const override { return *m_value; }
    void build(Ref &ref) override { m_value.emplace((*m_build)(ref)); }
    void release() override { m_value.reset(); }

private:
    std::shared_ptr<const Build> m_build;
    std::optional<T> m_value;
};

} // namespace detail

template<typename T> class Provider : public detail::BuildingProvider<std::function<T(Ref &)>> {
public:
    using Value = T;
    using Entry = detail::ProviderEntry<T>;

    Provider(std::function<T(Ref &)> build, ProviderOptions options = {})
        : detail::BuildingProvider<std::function<T(Ref &)>>(std::move(build), std::move(options))
    {}
};

} // namespace kelvra
