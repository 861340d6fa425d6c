#include "presentation/screens/notifications/notification_screens.h"

#include "presentation/screens/notifications/notifications_inbox_screen.h"
#include "presentation/widgets/router/screen_registry.h"

namespace kelvra {

void addNotificationScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(QStringLiteral("NotificationsInboxScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new NotificationsInboxScreen(container, router);
                       });
}

} // namespace kelvra
