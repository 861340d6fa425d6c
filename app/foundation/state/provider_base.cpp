#include "foundation/state/provider_base.h"

#include <atomic>

namespace kelvra::detail {

namespace {
quint64 nextProviderId()
{
    // Providers are often globals built during static initialisation, in any order.
    static std::atomic<quint64> counter{0};
    return ++counter;
}
} // namespace

ProviderBase::ProviderBase(ProviderOptions options)
    : m_id(nextProviderId())
    , m_options(std::move(options))
{
    if (m_options.name.isEmpty())
        m_options.name = QStringLiteral("provider#%1").arg(m_id);
}

} // namespace kelvra::detail
