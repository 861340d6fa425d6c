#include "core/services/multi_window/multi_window_service.h"

#include "core/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<MultiWindowService>> multiWindowServiceProvider(
    [](Ref &) -> std::shared_ptr<MultiWindowService> {
        return std::make_shared<NoCustomerDisplayService>();
    },
    ProviderOptions{QStringLiteral("multiWindowServiceProvider")});

} // namespace kelvra
