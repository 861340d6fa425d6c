#include "features/auth/ui/version_override.h"

#include "features/root/state/app_config_provider.h"
#include "foundation/state/provider_container.h"
#include "session/entries/current_version_provider.h"

#include <stdexcept>

namespace kelvra::test {

void overrideVersion(ProviderContainer &container, bool available)
{
    container.overrideProvider(currentVersionProvider, [available](Ref &) -> QCoro::Task<QString> {
        if (!available)
            throw std::runtime_error("no version");
        co_return QStringLiteral("2.1.2");
    });
}

} // namespace kelvra::test
