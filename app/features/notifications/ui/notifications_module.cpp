// The notification inbox. Registered with the router at start-up.

#include "features/notifications/ui/notification_screens.h"
#include "ui_common/router/screen_module.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const ScreenModule kNotificationsScreenModule(u"notifications"_s, {u"NotificationsInboxScreen"_s},
                                              [](ScreenRegistry &registry,
                                                 ProviderContainer &container) {
                                                  addNotificationScreens(registry, container);
                                              });

} // namespace

} // namespace kelvra
