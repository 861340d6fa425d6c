#pragma once
// Puts the restaurant side's pages into the router's registry.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

// "RestaurantPosScreen": the restaurant home, its pages made by screen name from `registry`.
// "RestaurantManagementScreen": the management hub, once one of its pages is built.
// "RestaurantSettingsScreen": the restaurant's settings page, opened without arguments.
// "RestaurantPreparationPrinterSettingsScreen": kitchen stations and this device's station
// printers; the argument "embedded" (bool) drops its title bar, a full page pops on back.
// "MenuManagementScreen": the menu items page, opened without arguments.
// "Menu86BoardScreen": the 86 board, opened without arguments.
// "FloorPlanSetupScreen": the floor plans, sections and tables editor, opened without arguments.
// "ActiveOrdersScreen": the restaurant's open orders, opened without arguments.
// "CounterServiceScreen": the counter's walk-in order types; "Open orders" shows the home's
// orders page when the counter is the home's page.
// "TableOrderScreen": order entry, opened with a RestaurantOrderEntryArgs as the extra value;
// any other extra is a programming error and throws std::logic_error.
// Its payment sheet's "Check / open cash drawer" shows "CashDrawerScreen" as a full page.
// "CashDrawerScreen": the cash drawer, opened without arguments; "Session history" shows
// "CashDrawerHistoryScreen" as a full page once that is built.
// "OrderHistoryScreen": the finished orders, the orders page's "History" tab; a row pushes
// "restaurantOrderHistoryDetails". "OrderHistoryDetailsScreen": one of them, its id the path's
// "id", its number the query's "number".
// "TableQrManagementScreen": the tables' guest ordering codes, a page of the hub.
// "GuestRequestsScreen": the guests' pending requests, the home's "guest_requests" page.
// "SchedulingScreen": open shifts, time off, templates and compliance, a page of the hub.
// The container must outlive every screen made from it.
void addRestaurantScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
