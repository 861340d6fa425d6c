#pragma once
// The rules of the notifications section over its values (the settings document as the server
// sends it): which type sends on which channel, the SMS master switch, the CC recipients, the
// templates shown and stored per type and channel, the conversion of an e-mail body between
// text and HTML, and the bodies of the preview and test requests. Every function returns a
// changed copy; values of an unexpected shape read as empty and never fail.

#include "foundation/utils/json.h"

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

// The text form of a value: "" for null or absent, strings as they are, other scalars as
// their text.
QString notificationText(const Json &value);
// "order_ready_for_pickup" -> "Order Ready For Pickup".
QString titleizeKey(const QString &key);
// Pieces of a comma-separated text, trimmed, blanks dropped.
QStringList splitCsv(const QString &text);
// The text of each entry of a list (blanks and non-scalars dropped); a non-list is empty.
QStringList notificationStringList(const Json &value);
// A copy of `values` with `value` at the path, every missing or non-object level made an object.
Json setNestedMap(Json values, const QStringList &path, Json value);

// A type record as the panel shows it.
struct NotificationTypeView {
    QString key;               // "type"
    QString label;             // "label" as stored
    QString title;             // the label, else the key titleized
    QString category;          // "category", "other" when blank
    bool forCustomers = false; // "audience" is "customer"
};
NotificationTypeView notificationTypeView(const Json &type);

// A template as its editor shows it; the type record gives the placeholders it lacks.
struct NotificationTemplateView {
    QString id;
    QString subject; // as a text field shows it
    QString body;
    QString name;
    QString locale;
    // "Use custom template": on unless "enabled" is exactly false.
    bool custom = true;
    // The template's "variables", else the type's "template_variables".
    QStringList placeholders;
};
NotificationTemplateView notificationTemplateView(const Json &templ, const Json &type = Json());

// The delivery settings' fields as the channels view shows them, texts as text fields show
// them.
struct NotificationDeliveryView {
    QString defaultEmail;
    QString phoneNumber;
    bool failHard = false; // exactly true
    QString msgowlAccessKey;
    QString msgowlSenderId;
};
NotificationDeliveryView notificationDeliveryView(const Json &values);
// "channels.sms.enabled" exactly true: whether a test may go by SMS.
bool notificationSmsChannelEnabled(const Json &values);

// A rendered preview: its "format" (else metadata.format) when "html" or "text" in any case,
// else "text"; its subject and body.
struct NotificationPreviewView {
    QString format;
    QString subject;
    QString body;
};
NotificationPreviewView notificationPreviewView(const Json &preview);

// The 27 types on by default for e-mail; SMS is on by default for "pos_sale_receipt" alone.
const QSet<QString> &notificationDefaultOnTypes();
// The stored state of a type on a channel: notifications.{type}.{channel} when not empty, else
// the first matching row of "preferences", else an empty object.
Json notificationChannelState(const Json &values, const QString &type, const QString &channel);
bool notificationChannelEnabled(const Json &values, const QString &type, const QString &channel);
Json setNotificationChannelEnabled(const Json &values, const QString &type, const QString &channel,
                                   bool enabled);

// "Enable Email Notifications": on unless exactly false.
bool notificationMailEnabled(const Json &values);
// On when either "channels.sms.enabled" or "sms_config.enabled" is true.
bool notificationSmsMasterEnabled(const Json &values);
// Writes both keys in one change.
Json setNotificationSmsMasterEnabled(const Json &values, bool enabled);

// The SMS providers offered: "msgowl" (Message Owl) first, then the stored providers' keys.
struct NotificationSmsProvider {
    QString key;
    QString label;
};
QList<NotificationSmsProvider> notificationSmsProviders(const Json &values);
// The stored provider when offered, else the first one.
QString notificationSmsProvider(const Json &values);

// The CC recipients of a type's e-mail, and adding typed addresses to them.
QStringList notificationRecipients(const Json &values, const QString &type);
struct RecipientsAdded {
    QStringList recipients;
    // "Enter a valid email address" when a piece is not an address; nothing is added then.
    std::optional<QString> error;
    bool changed = false;
};
RecipientsAdded addNotificationRecipients(const QStringList &current, const QString &typed);

// Templates. The shown template of a type record and a channel, with its effective format.
QString notificationTemplateFormat(const Json &templ, const QString &channel);
Json notificationTemplateFor(const Json &values, const Json &type, const QString &channel);
// Puts `edited` into the values' templates: the entry with its id, else the entry with the
// type, channel and locale that `shown` (the template before this edit) had, else appended.
Json upsertNotificationTemplate(const Json &values, const Json &shown, const Json &edited);
// The body converted for `target` ("html" or "text"), as the format change stores it.
QString convertNotificationBody(const QString &body, const QString &target);
// The template with `format` and metadata.format set and the body converted.
Json notificationTemplateInFormat(const Json &templ, const QString &format, const QString &channel);

// The preview request of a template: channel, format, subject, body in this order; none when
// the trimmed body is empty.
std::optional<Json> notificationPreviewRequest(const Json &templ);
// The answer of a reset: templates without the deleted id, then the server's template of the
// same type, channel and locale from `settings` (the settings answer) when there is one.
Json notificationTemplatesAfterReset(const Json &values, const Json &deleted, const Json &settings);
// The types a test may be sent for: those whose audience is exactly "store".
QList<Json> notificationTestTypes(const Json &typesDocument);
// The types listed by the panel: customer audience or the rest (the store).
QList<Json> notificationTypesFor(const Json &typesDocument, bool customers);

} // namespace kelvra
