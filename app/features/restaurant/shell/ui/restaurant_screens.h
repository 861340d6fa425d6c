#pragma once
// Puts the restaurant's pages into the router's registry: every room registers its own (each
// room's <room>_screens.cpp, a ScreenModule of the area "restaurant"), and this adds them all.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

// The container must outlive every screen made from it.
void addRestaurantScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
