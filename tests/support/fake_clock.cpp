#include "support/fake_clock.h"

#include <QtCore/QCoreApplication>

namespace kelvra::test {

class FakeClockTimer final : public ClockTimer {
public:
    explicit FakeClockTimer(FakeClock &clock)
        : m_clock(&clock)
        , m_clockAlive(clock.m_alive)
    {}
    ~FakeClockTimer() override { stop(); }

    void start(std::chrono::milliseconds interval, bool repeat,
               std::function<void()> onTimeout) override
    {
        stop();
        m_interval = interval;
        m_repeat = repeat;
        m_onTimeout = std::move(onTimeout);
        arm();
    }
    void stop() override
    {
        if (m_id && !m_clockAlive.expired())
            m_clock->cancel(m_id);
        m_id = 0;
    }
    bool isActive() const override { return m_id != 0; }

private:
    // A request left running by an ended test may start a timer after its clock is gone: such
    // a timer never fires, and it must not touch the freed clock.
    void arm()
    {
        if (m_clockAlive.expired()) {
            m_id = 0;
            return;
        }
        m_id = m_clock->schedule(m_clock->m_elapsedMs + m_interval.count(), [this] {
            m_id = 0;
            if (m_repeat)
                arm();
            if (m_onTimeout)
                m_onTimeout();
        });
    }

    FakeClock *m_clock;
    std::weak_ptr<bool> m_clockAlive;
    FakeClock::Id m_id = 0;
    std::chrono::milliseconds m_interval{0};
    bool m_repeat = false;
    std::function<void()> m_onTimeout;
};

FakeClock::FakeClock(QDateTime start)
    : m_now(std::move(start))
{}

FakeClock::~FakeClock() = default;

FakeClock::Id FakeClock::schedule(std::int64_t dueMs, std::function<void()> fire)
{
    const Id id = m_nextId++;
    m_due.emplace(std::make_pair(dueMs, id), std::move(fire));
    return id;
}

void FakeClock::cancel(Id id)
{
    for (auto it = m_due.begin(); it != m_due.end(); ++it) {
        if (it->first.second == id) {
            m_due.erase(it);
            return;
        }
    }
}

QCoro::Task<> FakeClock::sleepFor(std::chrono::milliseconds duration)
{
    struct Sleep {
        FakeClock *clock;
        std::int64_t dueMs;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h)
        {
            clock->schedule(dueMs, [h] {
                // Resume from the event loop so the test's advance() is not re-entered.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
            });
        }
        void await_resume() const noexcept {}
    };
    co_await Sleep{this, m_elapsedMs + duration.count()};
}

std::unique_ptr<ClockTimer> FakeClock::createTimer()
{
    return std::make_unique<FakeClockTimer>(*this);
}

void FakeClock::advance(std::chrono::milliseconds by)
{
    const std::int64_t target = m_elapsedMs + by.count();
    while (!m_due.empty() && m_due.begin()->first.first <= target) {
        auto node = m_due.extract(m_due.begin());
        const std::int64_t step = node.key().first - m_elapsedMs;
        m_elapsedMs = node.key().first;
        m_now = m_now.addMSecs(step);
        node.mapped()();
        QCoreApplication::processEvents();
    }
    m_now = m_now.addMSecs(target - m_elapsedMs);
    m_elapsedMs = target;
    QCoreApplication::processEvents();
}

} // namespace kelvra::test
