#pragma once
// Starts and ends notification work with the session: the poller runs from a sign-in (or a
// store selection) until the sign-out, and the push registration follows it where push
// exists.

#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class NotificationPoller;
class PushNotificationService;

class NotificationLifecycle {
public:
    NotificationLifecycle(std::shared_ptr<PushNotificationService> push,
                          std::shared_ptr<NotificationPoller> poller);

    // Once, after the root view's first frame.
    QCoro::Task<> initialise();
    // Starts the poller and registers for push; callers need not wait.
    QCoro::Task<> onLogin();
    // Stops the poller and undoes the registration. A failure reaches the caller.
    QCoro::Task<> onLogout();

    bool isRegistered() const { return m_registered; }

private:
    std::shared_ptr<PushNotificationService> m_push;
    std::shared_ptr<NotificationPoller> m_poller;
    bool m_registered = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra
