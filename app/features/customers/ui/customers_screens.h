#pragma once
// The back office's customer screens, for the router.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

void addCustomerScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
