#pragma once
// The onboarding pages in the screen registry: registration, the two verifications, store
// creation, its details and the end page.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

void addOnboardingScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
