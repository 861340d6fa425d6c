#pragma once
// The back office's marketing pages, for the router: the tabs of the marketing hub, which the
// back-office module makes and fills from the registry.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

void addMarketingScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
