#pragma once
// What the administration panel's views show of a section document, read here so the widgets
// call no JSON readers: the raw-data panels' text (values of sensitive keys masked), key labels,
// the notification types grouped by category and the delivery log's rows and pager.
//
// Lists are read leniently (a member that is no list is empty, entries that are no objects are
// skipped); texts are the text form of whatever stands there, null and absent alike absent.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

// A key whose value the screen never shows: one of its words is password, secret, token, pin,
// credential(s), signature or apikey, or two neighbouring words are api/access and key.
// "zip_code" and "currency_code" stay visible.
bool isSensitiveSettingKey(const QString &key);
// The same shape with the value of every sensitive key (a nested object included) masked.
Json maskedSettingValues(const Json &value);
// The value as JSON indented by two blanks a level, sensitive values masked: what a data panel
// shows and copies.
QString settingsPanelText(const Json &value);
// A value as a text field shows it: a text as it is, null empty, any other value as JSON.
QString settingsFieldText(const Json &value);
// A key's label: "checkout_fields" -> "Checkout Fields", with the fixed labels of a few keys.
QString settingsKeyLabel(const QString &key);

struct NotificationTypeRow {
    QString title;                 // "label", else "type", else "(unnamed)"
    QString type;                  // shown in monospace; empty: left out
    QString audience;              // the chip's label; empty: no chip
    QStringList channels;          // labels
    QStringList templateVariables; // names as sent
    bool operator==(const NotificationTypeRow &) const = default;
};

struct NotificationTypeGroup {
    QString label; // the category's label ("Orders", "Other")
    QList<NotificationTypeRow> rows;
    bool operator==(const NotificationTypeGroup &) const = default;
};

struct NotificationTypesView {
    int total = 0;
    // By trimmed category name in character order; server order inside a group.
    QList<NotificationTypeGroup> groups;
};
NotificationTypesView notificationTypesView(const Json &sectionData);

enum class NotificationStatusTone { success, failure, waiting, neutral };

struct NotificationLogRow {
    QString when;    // "MMM d, HH:mm" local, "—" without a time, other texts unchanged
    QString type;    // "notification_label", else "notification_type", else empty
    QString channel; // "channel_label", else "channel", else empty
    QString status;  // the chip's label; "—" without one
    NotificationStatusTone tone = NotificationStatusTone::neutral;
    QString recipient; // "—" when empty
    QString detail;    // the error message, else the subject, else "—"
};

struct NotificationLogsView {
    std::optional<int> total;
    QList<NotificationLogRow> rows;
    // Present when the data holds a "meta" object.
    struct Pager {
        QString range; // "Showing 26–50 of 60"
        QString page;  // "Page 2 of 3"
        int currentPage = 1;
        int lastPage = 1;
        bool hasPrevious() const { return currentPage > 1; }
        bool hasNext() const { return currentPage < lastPage; }
    };
    std::optional<Pager> pager;
};
NotificationLogsView notificationLogsView(const Json &sectionData);

// The pager's range text: the first row is `from`, else (page − 1) × perPage + 1, else 1; the
// last `to`, else first + rows − 1; " of " + total when given.
QString paginationRangeLabel(int currentPage, std::optional<int> from, int rowsShown,
                             std::optional<int> perPage, std::optional<int> to,
                             std::optional<int> total);
// The "When" cell of a delivery.
QString formatNotificationLogTime(const std::optional<QString> &time);
// A status's chip label and colour family.
QString notificationStatusLabel(const std::optional<QString> &status);
NotificationStatusTone notificationStatusTone(const std::optional<QString> &status);

} // namespace kelvra
