#pragma once
// Puts the notification screens into the router's registry.

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

// "NotificationsInboxScreen"; the container must outlive every screen made from it.
void addNotificationScreens(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
