#pragma once
// The retail backend's in-app notification feed, its read marks and the store's push
// preference. Failures are the client's own; odd answer shapes read as defaults instead.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class NotificationApi {
public:
    explicit NotificationApi(std::shared_ptr<ApiClient> client);

    // "data"."unread"; a real is truncated, anything else is 0.
    QCoro::Task<int> unreadCount();
    // The first page of 25, as answered; an empty object for a null body.
    QCoro::Task<Json> list();
    QCoro::Task<> markAsRead(QString id);
    QCoro::Task<> markAllAsRead();
    // "data"."push_notifications_enabled" when a boolean, else true.
    QCoro::Task<bool> getPushEnabled();
    // "data"."push_notifications_enabled" when a boolean, else the value sent.
    QCoro::Task<bool> setPushEnabled(bool enabled);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
