#pragma once
// The order list's screens, for the router.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

void addOrderScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
