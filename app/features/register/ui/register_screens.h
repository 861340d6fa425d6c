#pragma once
// Puts the retail register into the router's registry.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

// "PosScreen"; the container must outlive every screen made from it.
void addRegisterScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
