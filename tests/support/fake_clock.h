#pragma once
// A Clock that only moves when the test says so. Sleeps and timers fire in time order as
// advance() passes their due time; nothing ever waits on real time.

#include "foundation/utils/clock.h"

#include <QtCore/QDateTime>

#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace kelvra::test {

class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 12, 15), QTime(9, 0),
                                                   Qt::LocalTime));
    ~FakeClock() override;

    QDateTime now() const override { return m_now; }
    // now() in microseconds plus the sub-millisecond part the test set.
    std::int64_t nowMicrosSinceEpoch() const override
    {
        return m_now.toMSecsSinceEpoch() * 1000 + m_extraMicros;
    }
    void setExtraMicros(int micros) { m_extraMicros = micros; }
    QCoro::Task<> sleepFor(std::chrono::milliseconds duration) override;
    std::unique_ptr<ClockTimer> createTimer() override;

    // Moves time forward, firing everything that falls due on the way, in order.
    void advance(std::chrono::milliseconds by);
    void setNow(const QDateTime &now) { m_now = now; }
    int pendingCount() const { return static_cast<int>(m_due.size()); }

private:
    friend class FakeClockTimer;
    using Id = std::uint64_t;
    Id schedule(std::int64_t dueMs, std::function<void()> fire);
    void cancel(Id id);

    QDateTime m_now;
    int m_extraMicros = 0;
    std::int64_t m_elapsedMs = 0;
    Id m_nextId = 1;
    // (due time, id) -> action; the id keeps equal due times in scheduling order.
    std::map<std::pair<std::int64_t, Id>, std::function<void()>> m_due;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra::test
