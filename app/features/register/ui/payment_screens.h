#pragma once
// Puts the checkout into the router's registry.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

// "PaymentScreen"; the container must outlive every screen made from it.
void addPaymentScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
