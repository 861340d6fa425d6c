#pragma once
// The most CPU time the GUI thread spent between two ticks of a short timer: the longest the
// thread went without turning its event loop. CPU time, not wall time, so a loaded machine that
// preempts the test changes nothing. Made, read and destroyed on the GUI thread.

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <algorithm>
#include <ctime>

namespace kelvra::test {

inline double cpuClockMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

class GuiThreadCpuWatchdog {
public:
    GuiThreadCpuWatchdog()
    {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_last = cpuClockMs(CLOCK_THREAD_CPUTIME_ID);
        m_timer.start();
    }
    double longestMs()
    {
        tick();
        m_timer.stop();
        return m_longest;
    }

private:
    void tick()
    {
        const double now = cpuClockMs(CLOCK_THREAD_CPUTIME_ID);
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    double m_last = 0;
    double m_longest = 0;
};

} // namespace kelvra::test
