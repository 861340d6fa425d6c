#pragma once
// Where a notification's link leads. An in-app location goes through the router (replacing
// the current pages); a web address opens in the browser; any other address is ignored.

#include "foundation/platform/external_url_opener.h"

#include <QtCore/QString>

namespace kelvra {

class Router;

enum class NotificationLinkKind { inApp, web, refused };

NotificationLinkKind notificationLinkKind(const QString &link);

// Never throws: a navigation that fails is ignored.
void followNotificationLink(const QString &link, Router &router,
                            const ExternalUrlOpener &openExternal);

} // namespace kelvra
