#pragma once
// The back office's product screens, for the router.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

void addProductScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
