#include "features/restaurant/staff/state/staff_ops_screen_model.h"

#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// A member's text; empty when absent or null.
QString staffOpsText(const Json &entry, std::string_view key)
{
    const Json &value = json::member(entry, key);
    return value.is_null() ? QString() : json::textOf(value);
}

// The first of `keys` that is present and not empty, else "—".
QString staffOpsTitle(const Json &entry, std::initializer_list<std::string_view> keys)
{
    for (std::string_view key : keys) {
        const QString text = staffOpsText(entry, key);
        if (!text.isEmpty())
            return text;
    }
    return u"—"_s;
}

bool staffOpsIsTrue(const Json &entry, std::string_view key)
{
    return json::member(entry, key) == Json(true);
}

// The first present text of `keys`, else empty.
QString staffOpsFirstText(const Json &entry, std::initializer_list<std::string_view> keys)
{
    for (std::string_view key : keys) {
        const QString text = staffOpsText(entry, key);
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

} // namespace

QString staffOpsShortDate(const QString &text)
{
    return text.size() > 10 ? text.left(10) : text;
}

StaffOpsCertificationCard staffOpsCertificationCard(const Json &certification,
                                                    const QList<Json> &expiring)
{
    StaffOpsCertificationCard card;
    card.title = staffOpsTitle(certification, {"name", "type"});
    QStringList parts;
    const QString staff = staffOpsText(certification, "staff_name");
    if (!staff.isEmpty())
        parts << staff;
    const QString expires = staffOpsFirstText(certification, {"expires_at", "expiration_date"});
    if (!expires.isEmpty())
        parts << u"Exp "_s + staffOpsShortDate(expires);
    card.subtitle = parts.join(u" · "_s);
    card.verified = staffOpsIsTrue(certification, "verified");
    const Json &id = json::member(certification, "id");
    if (!id.is_null()) {
        for (const Json &soon : expiring)
            if (json::contentEqual(json::member(soon, "id"), id))
                card.expiring = true;
    }
    return card;
}

StaffOpsDocumentCard staffOpsDocumentCard(const Json &document)
{
    StaffOpsDocumentCard card;
    card.title = staffOpsTitle(document, {"name"});
    QStringList parts;
    for (std::string_view key : {"type", "staff_name"}) {
        const QString text = staffOpsText(document, key);
        if (!text.isEmpty())
            parts << text;
    }
    card.subtitle = parts.join(u" · "_s);
    return card;
}

StaffOpsAnnouncementCard staffOpsAnnouncementCard(const Json &announcement)
{
    StaffOpsAnnouncementCard card;
    card.id = staffOpsText(announcement, "id");
    card.title = staffOpsTitle(announcement, {"title"});
    card.content = staffOpsText(announcement, "content");
    card.pinned = staffOpsIsTrue(announcement, "is_pinned");
    card.acknowledged = staffOpsIsTrue(announcement, "is_acknowledged");
    return card;
}

StaffOpsMessageCard staffOpsMessageCard(const Json &message)
{
    StaffOpsMessageCard card;
    card.title = staffOpsTitle(message, {"subject"});
    QString sender = staffOpsText(message, "sender_name");
    if (sender.isEmpty())
        sender = staffOpsText(json::member(message, "sender"), "name");
    if (sender.isEmpty())
        sender = u"—"_s;
    card.subtitle = sender + u": "_s + staffOpsText(message, "body");
    card.read = !json::member(message, "read_at").is_null() || staffOpsIsTrue(message, "is_read");
    return card;
}

StaffOpsTaskCard staffOpsTaskCard(const Json &task)
{
    StaffOpsTaskCard card;
    card.id = staffOpsText(task, "id");
    card.title = staffOpsTitle(task, {"title"});
    QString status = staffOpsText(task, "status");
    if (json::member(task, "status").is_null())
        status = u"pending"_s;
    card.done = status == u"completed"_s || status == u"verified"_s;
    card.startable = status == u"pending"_s;
    QStringList parts{status};
    const QString assignee = staffOpsText(task, "assignee_name");
    if (!assignee.isEmpty())
        parts << assignee;
    const QString due = staffOpsFirstText(task, {"due_at", "due_date"});
    if (!due.isEmpty())
        parts << u"due "_s + staffOpsShortDate(due);
    card.subtitle = parts.join(u" · "_s);
    return card;
}

} // namespace kelvra
