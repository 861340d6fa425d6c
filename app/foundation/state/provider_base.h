#pragma once
// Identity and options shared by every kind of provider. The container keys its entries by
// id, so a copy of a provider is the same provider.

#include "foundation/state/provider_options.h"

#include <QtCore/QtGlobal>

#include <memory>
#include <utility>

namespace kelvra::detail {

class ProviderBase {
public:
    quint64 id() const { return m_id; }
    const ProviderOptions &options() const { return m_options; }
    const QString &name() const { return m_options.name; }

protected:
    explicit ProviderBase(ProviderOptions options);

private:
    quint64 m_id;
    ProviderOptions m_options;
};

// A provider kind with its build function, shared by the entries it creates so a build
// outlives a provider copy.
template<typename BuildFn> class BuildingProvider : public ProviderBase {
public:
    using Build = BuildFn;

    const std::shared_ptr<const Build> &buildFunction() const { return m_build; }

protected:
    BuildingProvider(Build build, ProviderOptions options)
        : ProviderBase(std::move(options))
        , m_build(std::make_shared<const Build>(std::move(build)))
    {}

private:
    std::shared_ptr<const Build> m_build;
};

} // namespace kelvra::detail
