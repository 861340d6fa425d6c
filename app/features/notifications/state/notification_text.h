#pragma once
// What an inbox tile shows for one notification, as pure functions: title, subtitle, icon
// kind, the age of the notification and the link it leads to, read from its data here so no
// screen reads the raw answer.

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

class AppNotification;

enum class NotificationIconKind { receipt, warehouse, payments, bell };

// "App\Notifications\LowStockAlert" -> "Low Stock Alert", "low_stock" -> "Low stock",
// "" -> "Notification".
QString humanizeNotificationType(const QString &type);

// The data's title; else "New order #<number>" for an order type with a number; else the
// humanised type.
QString notificationTitle(const AppNotification &notification);

// The data's message, or its body only when there is no message; nothing unless that is a
// non-empty text.
std::optional<QString> notificationSubtitle(const AppNotification &notification);

NotificationIconKind notificationIconKind(const QString &type);

// The data's "url" when it is a non-empty text; nothing otherwise.
std::optional<QString> notificationLinkUrl(const AppNotification &notification);

// "just now", "5m ago", "3h ago", "6d ago", then the date as "2024-03-07"; empty without a
// creation time.
QString notificationTimeText(const std::optional<QDateTime> &createdAt, const QDateTime &now);

} // namespace kelvra
