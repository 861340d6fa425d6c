#pragma once
// What the staff operations page shows of each kept answer, without widgets: the cards' titles,
// subtitles and marks, read by key as the server sends them.

#include "data/models/restaurant/staff_ops_records.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace kelvra {

// A date or date and time as received, cut to its first 10 characters ("yyyy-MM-dd").
QString staffOpsShortDate(const QString &text);

struct StaffOpsCertificationCard {
    QString title;
    QString subtitle;
    bool verified = false;
    // The expiring list holds an entry with the same "id".
    bool expiring = false;

    bool operator==(const StaffOpsCertificationCard &) const = default;
};
StaffOpsCertificationCard staffOpsCertificationCard(const StaffCertification &certification,
                                                    const QList<StaffCertification> &expiring);

struct StaffOpsDocumentCard {
    QString title;
    // Empty: no subtitle.
    QString subtitle;

    bool operator==(const StaffOpsDocumentCard &) const = default;
};
StaffOpsDocumentCard staffOpsDocumentCard(const StaffDocument &document);

struct StaffOpsAnnouncementCard {
    QString id;
    QString title;
    QString content;
    bool pinned = false;
    bool acknowledged = false;

    bool operator==(const StaffOpsAnnouncementCard &) const = default;
};
StaffOpsAnnouncementCard staffOpsAnnouncementCard(const StaffAnnouncement &announcement);

struct StaffOpsMessageCard {
    QString title;
    // "<sender>: <body>".
    QString subtitle;
    bool read = false;

    bool operator==(const StaffOpsMessageCard &) const = default;
};
StaffOpsMessageCard staffOpsMessageCard(const StaffMessage &message);

struct StaffOpsTaskCard {
    QString id;
    QString title;
    QString subtitle;
    // "completed" or "verified": no buttons, the title struck through.
    bool done = false;
    // "pending": a Start button besides Complete.
    bool startable = false;

    bool operator==(const StaffOpsTaskCard &) const = default;
};
StaffOpsTaskCard staffOpsTaskCard(const StaffTask &task);

} // namespace kelvra
