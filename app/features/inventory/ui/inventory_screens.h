#pragma once
// The inventory workspace's frames and pages, for the router.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

void addInventoryScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
