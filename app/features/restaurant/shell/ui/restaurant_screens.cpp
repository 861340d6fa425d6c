#include "features/restaurant/shell/ui/restaurant_screens.h"

#include "ui_common/router/screen_module.h"

using namespace Qt::StringLiterals;

namespace kelvra {

void addRestaurantScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    ScreenModule::addAreaScreens(u"restaurant"_s, registry, container);
}

} // namespace kelvra
