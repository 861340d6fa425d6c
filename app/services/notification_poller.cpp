#include "services/notification_poller.h"

#include "data/repositories/notification_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/log.h"

#include <QtCore/QPointer>

#include <optional>

namespace kelvra {

NotificationPoller::NotificationPoller(std::shared_ptr<NotificationRepository> repository,
                                       Clock &clock, QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_clock(clock)
{}

NotificationPoller::~NotificationPoller() = default;

bool NotificationPoller::isRunning() const
{
    return m_timer && m_timer->isActive();
}

void NotificationPoller::start()
{
    if (m_closed)
        return;
    if (!m_repository->isSupported()) {
        stop();
        return;
    }
    if (isRunning())
        return;
    ++m_generation;
    m_tasks.start(tick(), QStringLiteral("[Notifications] poll"));
    m_timer = m_clock.createTimer();
    m_timer->start(kInterval, true,
                   [this] { m_tasks.start(tick(), QStringLiteral("[Notifications] poll")); });
}

void NotificationPoller::stop()
{
    m_timer.reset();
    m_lastCount = 0;
    m_hasBaseline = false;
    ++m_generation;
}

void NotificationPoller::dispose()
{
    stop();
    m_closed = true;
}

QCoro::Task<> NotificationPoller::pollNow()
{
    co_await tick();
}

QCoro::Task<> NotificationPoller::tick()
{
    if (m_closed)
        co_return;
    if (!m_repository->isSupported()) {
        // The store changed to a restaurant store or was cleared.
        stop();
        co_return;
    }
    if (m_inFlight)
        co_return;
    const quint64 generation = m_generation;
    m_inFlight = true;

    QPointer<NotificationPoller> self(this);
    const auto repository = m_repository;
    std::optional<int> count;
    try {
        count = co_await repository->unreadCount();
    } catch (...) {
        qCDebug(lcNotifications).noquote()
            << QStringLiteral("[Notifications] Unread count poll failed: ") +
                   describe(std::current_exception());
    }
    if (!self)
        co_return;
    m_inFlight = false;
    if (!count || generation != m_generation)
        co_return;

    Q_EMIT counts(*count);
    if (!self)
        co_return;
    const bool rose = m_hasBaseline && *count > m_lastCount;
    const int increase = *count - m_lastCount;
    m_lastCount = *count;
    m_hasBaseline = true;
    if (rose)
        Q_EMIT arrivals(increase);
}

} // namespace kelvra

#include "moc_notification_poller.cpp"
