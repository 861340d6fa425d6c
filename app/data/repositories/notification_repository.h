#pragma once
// The notification feed of the selected store. Only a retail store has one: with a
// restaurant store or none, every call answers its default at once, without a request.

#include "data/models/app_notification_model.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace kelvra {

class NotificationApi;

class NotificationRepository {
public:
    // `isSupported` is asked anew on every call, so a store change takes effect at once.
    NotificationRepository(std::shared_ptr<NotificationApi> api, std::function<bool()> isSupported);

    bool isSupported() const { return m_isSupported(); }

    QCoro::Task<int> unreadCount();
    // The feed's object elements in the server's order; anything else in it is skipped.
    QCoro::Task<QList<AppNotification>> fetch();
    QCoro::Task<> markAsRead(QString id);
    QCoro::Task<> markAllAsRead();
    QCoro::Task<bool> getPushEnabled();
    QCoro::Task<bool> setPushEnabled(bool enabled);

private:
    std::shared_ptr<NotificationApi> m_api;
    std::function<bool()> m_isSupported;
};

} // namespace kelvra
