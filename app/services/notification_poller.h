#pragma once
// Polls the unread notification count every 30 seconds while a retail store is selected.
// `counts` carries every polled count (the bell); `arrivals` the rise of the count since
// the previous poll (announced by the root view). Neither replays to a late listener.
//
// Polls never overlap, and a poll that began before the latest start or stop publishes
// nothing, so a count of the previous store never shows after a switch. Failures are
// silent: that poll simply publishes nothing.

#include "foundation/utils/async/task_scope.h"

#include <QtCore/QObject>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace kelvra {

class Clock;
class ClockTimer;
class NotificationRepository;

class NotificationPoller : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kInterval{30};

    NotificationPoller(std::shared_ptr<NotificationRepository> repository, Clock &clock,
                       QObject *parent = nullptr);
    ~NotificationPoller() override;

    // Polls at once and then every interval; a second start does nothing. Without a retail
    // store it stays stopped.
    void start();
    // Forgets the baseline, so the first poll after the next start announces nothing.
    void stop();
    // Stops and closes both streams for good.
    void dispose();
    // One poll now, timer or not; completes when that poll has ended.
    QCoro::Task<> pollNow();

    bool isRunning() const;
    bool isClosed() const { return m_closed; }
    // The polls the start and the timer began.
    const TaskScope &tasks() const { return m_tasks; }

Q_SIGNALS:
    void counts(int unread);
    void arrivals(int increase);

private:
    QCoro::Task<> tick();

    std::shared_ptr<NotificationRepository> m_repository;
    Clock &m_clock;
    std::unique_ptr<ClockTimer> m_timer;
    int m_lastCount = 0;
    bool m_hasBaseline = false;
    bool m_inFlight = false;
    quint64 m_generation = 0;
    bool m_closed = false;
    TaskScope m_tasks;
};

} // namespace kelvra
