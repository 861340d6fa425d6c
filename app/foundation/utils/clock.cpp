#include "foundation/utils/clock.h"

#include <QtCore/QTimer>
#include <qcoro/qcorotimer.h>

namespace kelvra {
namespace {

class SystemTimer final : public ClockTimer {
public:
    SystemTimer()
    {
        m_timer.setTimerType(Qt::CoarseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            if (m_onTimeout)
                m_onTimeout();
        });
    }
    void start(std::chrono::milliseconds interval, bool repeat,
               std::function<void()> onTimeout) override
    {
        m_onTimeout = std::move(onTimeout);
        m_timer.setSingleShot(!repeat);
        m_timer.start(interval);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_onTimeout;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    std::int64_t nowMicrosSinceEpoch() const override
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    QCoro::Task<> sleepFor(std::chrono::milliseconds duration) override
    {
        co_await QCoro::sleepFor(duration);
    }
    std::unique_ptr<ClockTimer> createTimer() override { return std::make_unique<SystemTimer>(); }
};

} // namespace

Clock &Clock::system()
{
    static SystemClock clock;
    return clock;
}

} // namespace kelvra
