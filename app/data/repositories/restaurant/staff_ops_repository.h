#pragma once
// The staff operations board between its two clients and its holder: the seven reads, each
// into its records, and the board's writes passed through.

#include "data/models/restaurant/staff_ops_records.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class StaffCommunicationApi;
class StaffHrApi;

class StaffOpsRepository {
public:
    StaffOpsRepository(std::shared_ptr<StaffCommunicationApi> communication,
                       std::shared_ptr<StaffHrApi> hr);

    // Each list: the objects under "data", else under its own key.
    QCoro::Task<QList<StaffCertification>> certifications(QString restaurantId);
    // Within 30 days.
    QCoro::Task<QList<StaffCertification>> expiringCertifications(QString restaurantId);
    QCoro::Task<QList<StaffDocument>> expiringDocuments(QString restaurantId);
    QCoro::Task<QList<StaffAnnouncement>> announcements(QString restaurantId);
    QCoro::Task<QList<StaffMessage>> inbox(QString restaurantId);
    QCoro::Task<QList<StaffTask>> tasks(QString restaurantId);
    // "unread_count" of "data", else of the answer: 0 when absent; none when no number.
    QCoro::Task<std::optional<int>> unreadCount(QString restaurantId);

    QCoro::Task<> startTask(QString restaurantId, QString taskId);
    QCoro::Task<> completeTask(QString restaurantId, QString taskId);
    QCoro::Task<> acknowledgeAnnouncement(QString restaurantId, QString announcementId);
    // `body` as the announcement form builds it, under the form's key.
    QCoro::Task<> createAnnouncement(QString restaurantId, Json body, QString idempotencyKey);

private:
    std::shared_ptr<StaffCommunicationApi> m_communication;
    std::shared_ptr<StaffHrApi> m_hr;
};

extern const Provider<std::shared_ptr<StaffOpsRepository>> staffOpsRepositoryProvider;

} // namespace kelvra
