#include "features/restaurant/shell/state/restaurant_management_pages.h"

#include <QtCore/QHash>

using namespace Qt::StringLiterals;

namespace kelvra {

const QList<RestaurantManagementGroup> &restaurantManagementGroups()
{
    static const QList<RestaurantManagementGroup> groups{
        {u"Menu"_s,
         RestaurantIcon::restaurantMenu,
         {{u"menu"_s, u"Menu Items"_s}, {u"modifiers"_s, u"Modifier Groups"_s}}},
        {u"Service"_s,
         RestaurantIcon::serviceBell,
         {{u"waitlist"_s, u"Waitlist"_s},
          {u"delivery"_s, u"Delivery"_s},
          {u"catering"_s, u"Catering"_s},
          {u"hotel"_s, u"Room Charges"_s},
          {u"loyalty"_s, u"Loyalty"_s}}},
        {u"Inventory"_s,
         RestaurantIcon::storageBox,
         {{u"inventory"_s, u"Stock & Purchasing"_s},
          {u"food_safety"_s, u"Food Safety"_s},
          {u"waste_reduction"_s, u"Waste Reduction"_s}}},
        {u"Team"_s,
         RestaurantIcon::people,
         {{u"staff"_s, u"Staff"_s},
          {u"shifts"_s, u"Shifts"_s},
          {u"scheduling"_s, u"Scheduling"_s},
          {u"staff_ops"_s, u"Staff Operations"_s},
          {u"time_clock"_s, u"Attendance"_s},
          {u"tips"_s, u"Tips"_s}}},
        {u"Insights"_s,
         RestaurantIcon::insights,
         {{u"analytics"_s, u"Analytics"_s}, {u"ai"_s, u"AI Assistant"_s}}},
        {u"Settings"_s,
         RestaurantIcon::settings,
         {{u"settings"_s, u"Restaurant Settings"_s},
          {u"printers"_s, u"Printers & Print Activity"_s},
          {u"floor_setup"_s, u"Floor Plan Setup"_s},
          {u"table_qr"_s, u"Table QR Codes"_s}}},
    };
    return groups;
}

std::optional<RestaurantPageScreen> restaurantManagementPageScreen(const QString &pageId)
{
    static const QHash<QString, QString> screens{
        {u"menu"_s, u"MenuManagementScreen"_s},
        {u"modifiers"_s, u"ModifierManagementScreen"_s},
        {u"inventory"_s, u"InventoryHubScreen"_s},
        {u"waitlist"_s, u"WaitlistScreen"_s},
        {u"delivery"_s, u"DeliveryOpsScreen"_s},
        {u"catering"_s, u"CateringScreen"_s},
        {u"hotel"_s, u"HotelRoomChargeScreen"_s},
        {u"loyalty"_s, u"LoyaltyAdminScreen"_s},
        {u"staff"_s, u"StaffManagementScreen"_s},
        {u"shifts"_s, u"ShiftsScreen"_s},
        {u"scheduling"_s, u"SchedulingScreen"_s},
        {u"staff_ops"_s, u"StaffOpsScreen"_s},
        {u"tips"_s, u"TipsScreen"_s},
        {u"food_safety"_s, u"FoodSafetyScreen"_s},
        {u"waste_reduction"_s, u"WasteReductionScreen"_s},
        {u"analytics"_s, u"AnalyticsDashboardScreen"_s},
        {u"ai"_s, u"AiAssistantScreen"_s},
        {u"settings"_s, u"RestaurantSettingsScreen"_s},
        {u"printers"_s, u"RestaurantPrintersScreen"_s},
        {u"floor_setup"_s, u"FloorPlanSetupScreen"_s},
        {u"table_qr"_s, u"TableQrManagementScreen"_s},
    };
    if (pageId == u"time_clock"_s) {
        return RestaurantPageScreen{u"TimeClockScreen"_s,
                                    {{u"view"_s, u"attendance"_s}, {u"title"_s, u"Attendance"_s}}};
    }
    const auto found = screens.constFind(pageId);
    if (found == screens.cend())
        return std::nullopt;
    return RestaurantPageScreen{*found, {}};
}

QList<RestaurantManagementGroup>
shownRestaurantManagementGroups(const std::function<bool(const QString &pageId)> &isShown)
{
    QList<RestaurantManagementGroup> out;
    for (RestaurantManagementGroup group : restaurantManagementGroups()) {
        group.pages.removeIf([&isShown](const RestaurantManagementPage &page) {
            return !isShown || !isShown(page.id);
        });
        if (!group.pages.isEmpty())
            out.append(std::move(group));
    }
    return out;
}

} // namespace kelvra
