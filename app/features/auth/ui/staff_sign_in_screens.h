#pragma once
// Puts the staff sign-in screens into the router's registry.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

// "PinLoginScreen"; the container must outlive every screen made from it.
void addStaffSignInScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
