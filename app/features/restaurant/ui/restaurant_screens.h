#pragma once
// Puts the restaurant side's pages into the router's registry.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

// "RestaurantPosScreen": the restaurant home page until the restaurant screens are built.
// "RestaurantSettingsScreen": the restaurant's settings page, opened without arguments.
// The container must outlive every screen made from it.
void addRestaurantScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
