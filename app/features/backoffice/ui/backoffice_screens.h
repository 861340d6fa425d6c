#pragma once
// Puts the back-office shell and its hub screens into the router's registry.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

// "BackofficeShellScreen" (shell), "OrdersHubScreen", "ProductsHubScreen",
// "CustomersHubScreen", "ReportsHubScreen", "MarketingHubScreen", "ChannelsHubScreen",
// "SettingsHubScreen". The container must outlive every screen made from it.
void addBackOfficeScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
