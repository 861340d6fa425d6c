// The offline room's parts of the restaurant home, put in at start-up.

#include "features/restaurant/common/ui/restaurant_home_parts.h"
#include "features/restaurant/offline/ui/restaurant_offline_banner.h"
#include "features/restaurant/offline/ui/restaurant_offline_menu_status.h"

namespace kelvra {
namespace {

const RestaurantHomePart kRestaurantOfflineHomeParts([](RestaurantHomeParts &parts) {
    parts.offlineBanner = [](ProviderContainer &container, QWidget *parent) -> QWidget * {
        return new RestaurantOfflineBanner(container, parent);
    };
    parts.addOfflineMenuEntry = addRestaurantOfflineMenuEntry;
});

} // namespace
} // namespace kelvra
