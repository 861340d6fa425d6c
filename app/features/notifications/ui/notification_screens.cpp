#include "features/notifications/ui/notification_screens.h"

#include "features/notifications/ui/notifications_inbox_screen.h"
#include "ui_common/router/screen_registry.h"

namespace kelvra {

void addNotificationScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(QStringLiteral("NotificationsInboxScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new NotificationsInboxScreen(container, router);
                       });
}

} // namespace kelvra
