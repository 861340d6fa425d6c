#pragma once
// The device settings screens of the back office, by the names the route table uses.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

void addSettingsScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
