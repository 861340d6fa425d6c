#pragma once
// Puts the phone cart screen into the router's registry.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

// "MobileCartScreen"; the container must outlive every screen made from it.
void addMobileCartScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
