#include "data/repositories/notification_repository.h"

#include "data/api/endpoints/notification_api.h"

namespace kelvra {

NotificationRepository::NotificationRepository(std::shared_ptr<NotificationApi> api,
                                               std::function<bool()> isSupported)
    : m_api(std::move(api))
    , m_isSupported(std::move(isSupported))
{}

// Each operation holds the API in a local: the repository may go while a request runs.

QCoro::Task<int> NotificationRepository::unreadCount()
{
    if (!isSupported())
        co_return 0;
    const auto api = m_api;
    co_return co_await api->unreadCount();
}

QCoro::Task<QList<AppNotification>> NotificationRepository::fetch()
{
    QList<AppNotification> notifications;
    if (!isSupported())
        co_return notifications;
    const auto api = m_api;
    const Json body = co_await api->list();
    const Json &data = json::member(body, "data");
    if (!data.is_array())
        co_return notifications;
    for (const Json &element : data) {
        if (element.is_object())
            notifications.append(AppNotification::fromJson(element));
    }
    co_return notifications;
}

QCoro::Task<> NotificationRepository::markAsRead(QString id)
{
    if (!isSupported())
        co_return;
    const auto api = m_api;
    co_await api->markAsRead(std::move(id));
}

QCoro::Task<> NotificationRepository::markAllAsRead()
{
    if (!isSupported())
        co_return;
    const auto api = m_api;
    co_await api->markAllAsRead();
}

QCoro::Task<bool> NotificationRepository::getPushEnabled()
{
    if (!isSupported())
        co_return false;
    const auto api = m_api;
    co_return co_await api->getPushEnabled();
}

QCoro::Task<bool> NotificationRepository::setPushEnabled(bool enabled)
{
    if (!isSupported())
        co_return false;
    const auto api = m_api;
    co_return co_await api->setPushEnabled(enabled);
}

} // namespace kelvra
