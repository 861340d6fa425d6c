#include "features/notifications/state/notification_text.h"

#include "data/models/app_notification_model.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

std::optional<QString> notificationTextMember(const Json &data, const char *key)
{
    const Json &value = json::member(data, key);
    if (!value.is_string())
        return std::nullopt;
    return json::toQString(value);
}

bool isAsciiLower(QChar c)
{
    return c >= u'a' && c <= u'z';
}

bool isAsciiUpper(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

} // namespace

QString humanizeNotificationType(const QString &type)
{
    QString name = type.mid(type.lastIndexOf(u'\\') + 1);
    name = name.mid(name.lastIndexOf(u'.') + 1);

    QString spaced;
    spaced.reserve(name.size() + 8);
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (i > 0 && isAsciiLower(name[i - 1]) && isAsciiUpper(name[i]))
            spaced += u' ';
        spaced += name[i];
    }
    spaced.replace(u'_', u' ');
    if (spaced.isEmpty())
        return u"Notification"_s;
    return spaced.left(1).toUpper() + spaced.mid(1);
}

QString notificationTitle(const AppNotification &notification)
{
    const Json &data = notification.data();
    if (const auto title = notificationTextMember(data, "title"); title && !title->isEmpty())
        return *title;
    const Json &orderNumber = json::member(data, "order_number");
    if (notification.type().contains(u"order"_s) && !orderNumber.is_null())
        return u"New order #"_s + json::textOf(orderNumber);
    return humanizeNotificationType(notification.type());
}

std::optional<QString> notificationSubtitle(const AppNotification &notification)
{
    const Json &data = notification.data();
    const Json &message = json::member(data, "message");
    const Json &chosen = message.is_null() ? json::member(data, "body") : message;
    if (!chosen.is_string())
        return std::nullopt;
    const QString text = json::toQString(chosen);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> notificationLinkUrl(const AppNotification &notification)
{
    const std::optional<QString> url = notificationTextMember(notification.data(), "url");
    if (!url || url->isEmpty())
        return std::nullopt;
    return url;
}

NotificationIconKind notificationIconKind(const QString &type)
{
    const QString lower = type.toLower();
    if (lower.contains(u"order"_s))
        return NotificationIconKind::receipt;
    if (lower.contains(u"stock"_s) || lower.contains(u"inventory"_s))
        return NotificationIconKind::warehouse;
    if (lower.contains(u"payment"_s))
        return NotificationIconKind::payments;
    return NotificationIconKind::bell;
}

QString notificationTimeText(const std::optional<QDateTime> &createdAt, const QDateTime &now)
{
    if (!createdAt)
        return {};
    const qint64 seconds = createdAt->secsTo(now);
    if (seconds < 60)
        return u"just now"_s;
    if (seconds < 60 * 60)
        return QString::number(seconds / 60) + u"m ago"_s;
    if (seconds < 24 * 60 * 60)
        return QString::number(seconds / (60 * 60)) + u"h ago"_s;
    if (seconds < 7 * 24 * 60 * 60)
        return QString::number(seconds / (24 * 60 * 60)) + u"d ago"_s;
    return createdAt->date().toString(u"yyyy-MM-dd"_s);
}

} // namespace kelvra
