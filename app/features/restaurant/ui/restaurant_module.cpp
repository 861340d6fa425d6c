// The restaurant side's pages. Registered with the router at start-up.

#include "features/restaurant/ui/restaurant_screens.h"
#include "ui_common/router/screen_module.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Its home page is a stand-in, so it is not named among the built screens.
const ScreenModule kRestaurantScreenModule(u"restaurant"_s, {u"RestaurantSettingsScreen"_s},
                                           [](ScreenRegistry &registry,
                                              ProviderContainer &container) {
                                               addRestaurantScreens(registry, container);
                                           });

} // namespace

} // namespace kelvra
