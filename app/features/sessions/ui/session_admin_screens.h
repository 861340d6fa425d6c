#pragma once
// Puts the back office's till session screens into the router's registry.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

// "PosSessionsListScreen" and "PosSessionDetailScreen"; the container must outlive every
// screen made from it.
void addSessionAdminScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
