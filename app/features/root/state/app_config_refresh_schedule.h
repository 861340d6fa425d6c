#pragma once
// The periodic configuration refresh, kept apart from the configuration holder so that it
// outlives a holder replaced at sign-out: one timer chain per application run, whose ticks
// always reach the holder current at that moment.

#include <chrono>
#include <functional>
#include <memory>

namespace kelvra {

class Clock;
class ClockTimer;

class AppConfigRefreshSchedule {
public:
    explicit AppConfigRefreshSchedule(Clock &clock);
    ~AppConfigRefreshSchedule();

    void setTick(std::function<void()> tick);
    // Restarts a running schedule: never a second chain.
    void start(std::chrono::milliseconds interval);
    void stop();
    bool isRunning() const;

private:
    Clock &m_clock;
    std::unique_ptr<ClockTimer> m_timer;
    std::function<void()> m_tick;
};

} // namespace kelvra
