#include "features/restaurant/staff/state/staff_ops_screen_model.h"

#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The first of the texts that is not empty, else "—".
QString staffOpsTitle(std::initializer_list<QString> texts)
{
    for (const QString &text : texts)
        if (!text.isEmpty())
            return text;
    return u"—"_s;
}

// The first of the texts that is not empty, else empty.
QString staffOpsFirstText(std::initializer_list<QString> texts)
{
    for (const QString &text : texts)
        if (!text.isEmpty())
            return text;
    return QString();
}

} // namespace

QString staffOpsShortDate(const QString &text)
{
    return text.size() > 10 ? text.left(10) : text;
}

StaffOpsCertificationCard staffOpsCertificationCard(const StaffCertification &certification,
                                                    const QList<StaffCertification> &expiring)
{
    StaffOpsCertificationCard card;
    card.title = staffOpsTitle({certification.name(), certification.type()});
    QStringList parts;
    if (!certification.staffName().isEmpty())
        parts << certification.staffName();
    const QString expires =
        staffOpsFirstText({certification.expiresAt(), certification.expirationDate()});
    if (!expires.isEmpty())
        parts << u"Exp "_s + staffOpsShortDate(expires);
    card.subtitle = parts.join(u" · "_s);
    card.verified = certification.verified();
    if (certification.id()) {
        for (const StaffCertification &soon : expiring)
            if (soon.id() == certification.id())
                card.expiring = true;
    }
    return card;
}

StaffOpsDocumentCard staffOpsDocumentCard(const StaffDocument &document)
{
    StaffOpsDocumentCard card;
    card.title = staffOpsTitle({document.name()});
    QStringList parts;
    for (const QString &text : {document.type(), document.staffName()})
        if (!text.isEmpty())
            parts << text;
    card.subtitle = parts.join(u" · "_s);
    return card;
}

StaffOpsAnnouncementCard staffOpsAnnouncementCard(const StaffAnnouncement &announcement)
{
    StaffOpsAnnouncementCard card;
    card.id = announcement.id();
    card.title = staffOpsTitle({announcement.title()});
    card.content = announcement.content();
    card.pinned = announcement.pinned();
    card.acknowledged = announcement.acknowledged();
    return card;
}

StaffOpsMessageCard staffOpsMessageCard(const StaffMessage &message)
{
    StaffOpsMessageCard card;
    card.title = staffOpsTitle({message.subject()});
    const QString sender = staffOpsTitle({message.senderName(), message.senderObjectName()});
    card.subtitle = sender + u": "_s + message.body();
    card.read = message.hasReadAt() || message.isRead();
    return card;
}

StaffOpsTaskCard staffOpsTaskCard(const StaffTask &task)
{
    StaffOpsTaskCard card;
    card.id = task.id();
    card.title = staffOpsTitle({task.title()});
    const QString status = task.status().value_or(u"pending"_s);
    card.done = status == u"completed"_s || status == u"verified"_s;
    card.startable = status == u"pending"_s;
    QStringList parts{status};
    if (!task.assigneeName().isEmpty())
        parts << task.assigneeName();
    const QString due = staffOpsFirstText({task.dueAt(), task.dueDate()});
    if (!due.isEmpty())
        parts << u"due "_s + staffOpsShortDate(due);
    card.subtitle = parts.join(u" · "_s);
    return card;
}

} // namespace kelvra
