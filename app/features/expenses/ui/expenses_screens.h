#pragma once
// The back office's expense screens, for the router.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

void addExpenseScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
