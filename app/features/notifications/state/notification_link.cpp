#include "features/notifications/state/notification_link.h"

#include "foundation/errors/exceptions.h"
#include "foundation/router/router.h"
#include "foundation/utils/log.h"

#include <QtCore/QUrl>

namespace kelvra {

NotificationLinkKind notificationLinkKind(const QString &link)
{
    const QString trimmed = link.trimmed();
    if (trimmed.isEmpty())
        return NotificationLinkKind::refused;
    // "//host/path" names another host, not a location of ours.
    if (trimmed.startsWith(u'/') && !trimmed.startsWith(QLatin1String("//")) &&
        !trimmed.startsWith(QLatin1String("/\\")))
        return NotificationLinkKind::inApp;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (isWebAddress(url))
        return NotificationLinkKind::web;
    if (url.isValid() && url.scheme().isEmpty() && !trimmed.startsWith(u'/') &&
        !trimmed.contains(u'\\'))
        return NotificationLinkKind::inApp; // a relative location: the router decides
    return NotificationLinkKind::refused;
}

void followNotificationLink(const QString &link, Router &router,
                            const ExternalUrlOpener &openExternal)
{
    try {
        switch (notificationLinkKind(link)) {
        case NotificationLinkKind::inApp:
            router.go(link.trimmed());
            return;
        case NotificationLinkKind::web:
            if (openExternal)
                openExternal(QUrl(link.trimmed(), QUrl::StrictMode));
            return;
        case NotificationLinkKind::refused:
            qCWarning(lcNotifications).noquote()
                << QStringLiteral("[Notifications] Link with an unsupported address ignored.");
            return;
        }
    } catch (...) {
        qCDebug(lcNotifications).noquote()
            << QStringLiteral("[Notifications] Navigation failed: ") +
                   describe(std::current_exception());
    }
}

} // namespace kelvra
