#include "data/api/restaurant/menu_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<MenuApi>> menuApiProvider(
    [](Ref &ref) { return std::make_shared<MenuApi>(ref.watch(restaurantApiClientProvider)); },
    ProviderOptions{QStringLiteral("menuApiProvider")});

const Provider<std::shared_ptr<ModifierApi>> modifierApiProvider(
    [](Ref &ref) { return std::make_shared<ModifierApi>(ref.watch(restaurantApiClientProvider)); },
    ProviderOptions{QStringLiteral("modifierApiProvider")});

} // namespace kelvra
