#pragma once
// Puts the screens of the sign-in road into the router's registry.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

// "WelcomeScreen", "LoginScreen", "MfaVerifyScreen", "StoreSelectScreen"; the container must
// outlive every screen made from it.
void addSignInScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
