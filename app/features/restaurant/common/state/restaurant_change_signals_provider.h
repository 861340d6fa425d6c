#pragma once
// Changes one room of the restaurant makes that another room's holders keep a copy of. The room
// that makes the change bumps its signal; a holder that copies what changed listens to it and
// reloads itself, so neither names the other. A signal carries no data: only its count moves.

#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"

namespace kelvra {

class RestaurantChangeSignal final : public Notifier<int> {
public:
    RestaurantChangeSignal()
        : Notifier<int>(0)
    {}
    void bump() { setState(state() + 1); }
};

// The restaurant's orders changed on the server (a kitchen ticket bumped): what shows the
// tables' orders reads them again.
extern const NotifierProvider<RestaurantChangeSignal> restaurantOrdersChangedProvider;
// The restaurant's preparation setup changed (a kitchen station or its routing saved or
// removed): what was prepared from it for offline work is prepared again.
extern const NotifierProvider<RestaurantChangeSignal> restaurantSetupChangedProvider;

} // namespace kelvra
