#include "ui_common/resend_countdown.h"

#include "foundation/utils/clock.h"

#include <chrono>

namespace kelvra {

ResendCountdown::ResendCountdown(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_timer(clock.createTimer())
{}

ResendCountdown::~ResendCountdown() = default;

void ResendCountdown::start(int seconds)
{
    m_remaining = seconds;
    m_timer->start(std::chrono::seconds(1), true, [this] { tick(); });
    Q_EMIT changed(m_remaining);
}

void ResendCountdown::tick()
{
    if (m_remaining <= 0) {
        m_timer->stop();
        return;
    }
    --m_remaining;
    if (m_remaining == 0)
        m_timer->stop();
    Q_EMIT changed(m_remaining);
}

} // namespace kelvra

#include "moc_resend_countdown.cpp"
