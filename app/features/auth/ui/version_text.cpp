#include "features/auth/ui/version_text.h"

#include "foundation/state/provider_container.h"
#include "session/entries/current_version_provider.h"

namespace kelvra {

std::optional<QString> availableVersion(ProviderContainer &container)
{
    const AsyncValue<QString> version = container.read(currentVersionProvider);
    if (version.hasError() || !version.valueOrNull())
        return std::nullopt;
    return *version.valueOrNull();
}

Subscription watchVersion(ProviderContainer &container, std::function<void()> onChange)
{
    return container.listen(
        currentVersionProvider,
        [onChange = std::move(onChange)](const AsyncValue<QString> *, const AsyncValue<QString> &) {
            onChange();
        });
}

} // namespace kelvra
