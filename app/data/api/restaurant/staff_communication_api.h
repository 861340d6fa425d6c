#pragma once
// Announcements, staff tasks and the message inbox of one restaurant. Every path is
// restaurant-scoped and the restaurant id comes from the caller; ids become encoded segments and
// an empty one fails the call's task before anything is sent. Answers come back as their
// decoded object (an empty one for an empty body), unread; failures are the client's.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class StaffCommunicationApi {
public:
    explicit StaffCommunicationApi(std::shared_ptr<ApiClient> client);

    QCoro::Task<Json> listAnnouncements(QString restaurantId);
    // The body goes as given. A non-empty `idempotencyKey` goes as "Idempotency-Key", so a
    // post resent after a lost answer makes one announcement.
    QCoro::Task<Json> createAnnouncement(QString restaurantId, Json body,
                                         QString idempotencyKey = QString());
    // POSTs no body.
    QCoro::Task<Json> acknowledgeAnnouncement(QString restaurantId, QString announcementId);
    QCoro::Task<Json> listTasks(QString restaurantId);
    // POSTs no body.
    QCoro::Task<Json> startTask(QString restaurantId, QString taskId);
    // POSTs {}.
    QCoro::Task<Json> completeTask(QString restaurantId, QString taskId);
    QCoro::Task<Json> inbox(QString restaurantId);
    QCoro::Task<Json> unreadCount(QString restaurantId);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
