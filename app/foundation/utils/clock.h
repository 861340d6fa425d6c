#pragma once
// Time as the application sees it. Everything with a period, an expiry or an age takes a
// Clock, so tests move time forward instead of sleeping.

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace kelvra {

// A timer owned by its creator; destroying it stops it.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
    // Calls `onTimeout` after `interval`, once or repeatedly; a running timer is restarted.
    virtual void start(std::chrono::milliseconds interval, bool repeat,
                       std::function<void()> onTimeout) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Microseconds since the epoch, for identifiers finer than QDateTime's milliseconds. The
    // default reads now() and so has millisecond steps.
    virtual std::int64_t nowMicrosSinceEpoch() const { return now().toMSecsSinceEpoch() * 1000; }
    virtual QCoro::Task<> sleepFor(std::chrono::milliseconds duration) = 0;
    virtual std::unique_ptr<ClockTimer> createTimer() = 0;

    // The real clock (wall time, QTimer).
    static Clock &system();
};

} // namespace kelvra
