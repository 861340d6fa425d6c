#pragma once
// The wait before a code may be sent again: counts whole seconds down to 0 on the Clock, one
// a second. Starting it again replaces the running count.

#include <QtCore/QObject>

#include <memory>

namespace kelvra {

class Clock;
class ClockTimer;

class ResendCountdown : public QObject {
    Q_OBJECT
public:
    ResendCountdown(Clock &clock, QObject *parent = nullptr);
    ~ResendCountdown() override;

    void start(int seconds = 30);
    int remaining() const { return m_remaining; }

Q_SIGNALS:
    void changed(int remaining);

private:
    void tick();

    std::unique_ptr<ClockTimer> m_timer;
    int m_remaining = 0;
};

} // namespace kelvra
