#pragma once
// Puts the till's session opening and closing screens into the router's registry.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

// "OpenSessionScreen", "CloseSessionScreen"; the container must outlive every screen.
void addSessionScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
