#include "foundation/platform/system_theme.h"

#include "foundation/utils/log.h"

#include <QtCore/QVariant>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVariant>

namespace kelvra {
namespace {

// Start-up asks once; a missing or hung portal must not hold the window back.
constexpr int kPortalTimeoutMs = 250;

} // namespace

bool portalColorSchemeIsDark(const QVariant &reply)
{
    QVariant value = reply;
    for (int depth = 0; depth < 3 && value.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        value = qvariant_cast<QDBusVariant>(value).variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    return ok && scheme == 1;
}

bool systemPrefersDark()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    const QDBusMessage reply = bus.call(call, QDBus::Block, kPortalTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCDebug(lcTheme).noquote() << "[Theme] no desktop colour scheme:" << reply.errorName();
        return false;
    }
    return portalColorSchemeIsDark(reply.arguments().constFirst());
}

} // namespace kelvra
