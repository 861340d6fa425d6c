#include "features/root/state/app_config_refresh_schedule.h"

#include "foundation/utils/clock.h"

namespace kelvra {

AppConfigRefreshSchedule::AppConfigRefreshSchedule(Clock &clock)
    : m_clock(clock)
{}

AppConfigRefreshSchedule::~AppConfigRefreshSchedule() = default;

void AppConfigRefreshSchedule::setTick(std::function<void()> tick)
{
    m_tick = std::move(tick);
}

void AppConfigRefreshSchedule::start(std::chrono::milliseconds interval)
{
    if (!m_timer)
        m_timer = m_clock.createTimer();
    m_timer->start(interval, true, [this] {
        if (m_tick)
            m_tick();
    });
}

void AppConfigRefreshSchedule::stop()
{
    if (m_timer)
        m_timer->stop();
}

bool AppConfigRefreshSchedule::isRunning() const
{
    return m_timer && m_timer->isActive();
}

} // namespace kelvra
