#include "features/restaurant/common/state/restaurant_change_signals_provider.h"

#include "foundation/state/ref.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra {

const NotifierProvider<RestaurantChangeSignal> restaurantOrdersChangedProvider(
    [](Ref &) { return std::make_shared<RestaurantChangeSignal>(); },
    ProviderOptions{u"restaurantOrdersChangedProvider"_s});

const NotifierProvider<RestaurantChangeSignal>
    restaurantSetupChangedProvider([](Ref &) { return std::make_shared<RestaurantChangeSignal>(); },
                                   ProviderOptions{u"restaurantSetupChangedProvider"_s});

} // namespace kelvra
