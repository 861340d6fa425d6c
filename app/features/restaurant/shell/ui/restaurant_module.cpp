// The restaurant side's pages. Registered with the router at start-up.

#include "features/restaurant/shell/ui/restaurant_screens.h"
#include "ui_common/router/screen_module.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The management hub counts as built through its pages, which their areas name.
// One screen a line.
// clang-format off
const QStringList kRestaurantBuiltScreens{
    u"FloorPlanScreen"_s,
    u"ModifierManagementScreen"_s,
    u"RestaurantPosScreen"_s,
    u"MenuManagementScreen"_s,
    u"RestaurantSettingsScreen"_s,
    u"RestaurantPrintersScreen"_s,
    u"Menu86BoardScreen"_s,
    u"TableOrderScreen"_s,
    u"ActiveOrdersScreen"_s,
    u"CounterServiceScreen"_s,
    u"OrderHistoryScreen"_s,
    u"OrderHistoryDetailsScreen"_s,
    u"KdsScreen"_s,
    u"RestaurantPreparationPrinterSettingsScreen"_s,
    u"TipsScreen"_s,
    u"HotelRoomChargeScreen"_s,
    u"PaymentsScreen"_s,
    u"CashDrawerScreen"_s,
    u"StaffManagementScreen"_s,
    u"CashDrawerHistoryScreen"_s,
    u"TimeClockScreen"_s,
    u"FloorPlanSetupScreen"_s,
    u"TableQrManagementScreen"_s,
    u"GuestRequestsScreen"_s,
    u"ShiftsScreen"_s,
    u"StaffOpsScreen"_s,
    u"SchedulingScreen"_s,
};
// clang-format on

const ScreenModule kRestaurantScreenModule(u"restaurant"_s, kRestaurantBuiltScreens,
                                           [](ScreenRegistry &registry,
                                              ProviderContainer &container) {
                                               addRestaurantScreens(registry, container);
                                           });

} // namespace

} // namespace kelvra
