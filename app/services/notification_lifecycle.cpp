#include "services/notification_lifecycle.h"

#include "services/notification_poller.h"
#include "services/push_notification_service.h"

namespace kelvra {

NotificationLifecycle::NotificationLifecycle(std::shared_ptr<PushNotificationService> push,
                                             std::shared_ptr<NotificationPoller> poller)
    : m_push(std::move(push))
    , m_poller(std::move(poller))
{}

QCoro::Task<> NotificationLifecycle::initialise()
{
    const auto push = m_push;
    co_await push->initialize();
}

// The lifecycle may be discarded (clear-all) while a step runs: each await is followed by
// a check of the alive token before `this` is touched again.

QCoro::Task<> NotificationLifecycle::onLogin()
{
    const std::weak_ptr<bool> alive = m_alive;
    const auto push = m_push;
    const auto poller = m_poller;
    co_await push->initialize();
    if (alive.expired())
        co_return;
    poller->start();
    co_await push->registerWithBackend();
    if (alive.expired())
        co_return;
    m_registered = true;
}

QCoro::Task<> NotificationLifecycle::onLogout()
{
    const std::weak_ptr<bool> alive = m_alive;
    const auto push = m_push;
    m_poller->stop();
    if (!m_registered)
        co_return;
    co_await push->unregisterFromBackend();
    if (alive.expired())
        co_return;
    m_registered = false;
}

} // namespace kelvra
