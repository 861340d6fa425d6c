#include "services/scale_service.h"

#include "foundation/state/ref.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QLoggingCategory>

using namespace Qt::StringLiterals;

namespace kelvra {

Q_LOGGING_CATEGORY(lcScaleService, "kelvra.ScaleService")

QString enumText(ScaleConnectionStatus status)
{
    switch (status) {
    case ScaleConnectionStatus::connecting:
        return u"ScaleConnectionStatus.connecting"_s;
    case ScaleConnectionStatus::connected:
        return u"ScaleConnectionStatus.connected"_s;
    case ScaleConnectionStatus::error:
        return u"ScaleConnectionStatus.error"_s;
    case ScaleConnectionStatus::disconnected:
        break;
    }
    return u"ScaleConnectionStatus.disconnected"_s;
}

QString ScaleReading::toString() const
{
    QString text = u"ScaleReading(weight: "_s + json::textOf(Json(weight)) + u' ' + unit +
                   u", stable: "_s + (stable ? u"true"_s : u"false"_s);
    if (simulated)
        text += u", simulated: true"_s;
    return text + u')';
}

ScaleService::ScaleService(Clock &clock)
    : m_clock(clock)
{
    // Nobody listens yet, so this reaches no one; it is the channel's first event all the same.
    m_statuses.add(ScaleConnectionStatus::disconnected);
}

ScaleService::~ScaleService()
{
    *m_alive = false;
}

QCoro::Task<> ScaleService::connect()
{
    if (m_status == ScaleConnectionStatus::connected)
        co_return;
    const std::weak_ptr<bool> alive = m_alive;
    setStatus(ScaleConnectionStatus::connecting);
    try {
        auto connecting = connectSimulation();
        co_await std::move(connecting);
    } catch (...) {
        if (!alive.expired())
            setStatus(ScaleConnectionStatus::error);
        throw;
    }
}

QCoro::Task<> ScaleService::connectSimulation()
{
    const std::weak_ptr<bool> alive = m_alive;
    auto waiting = m_clock.sleepFor(kScaleConnectDelay);
    co_await std::move(waiting);
    if (alive.expired())
        co_return;
    m_simulation = true;
    setStatus(ScaleConnectionStatus::connected);
    if (m_config.autoRead)
        startSimulationStream();
    qCInfo(lcScaleService) << "ScaleService: Connected in simulation mode";
}

void ScaleService::startSimulationStream()
{
    if (!m_timer)
        m_timer = m_clock.createTimer();
    // start() restarts a running timer, so a second connect leaves one timer.
    m_timer->start(kScaleReadingInterval, true, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.expired())
            return;
        if (m_simulation && m_status == ScaleConnectionStatus::connected)
            emitReading(m_simulatedWeight);
    });
}

void ScaleService::emitReading(double weight)
{
    m_readings.add(ScaleReading{weight, m_config.defaultUnit, true, true});
}

void ScaleService::setStatus(ScaleConnectionStatus status)
{
    m_status = status;
    m_statuses.add(status);
}

QCoro::Task<ScaleReading> ScaleService::readWeight()
{
    if (m_status != ScaleConnectionStatus::connected)
        throw ScaleException(u"Scale not connected"_s);
    co_return ScaleReading{m_simulatedWeight, m_config.defaultUnit, true, true};
}

QCoro::Task<> ScaleService::zero()
{
    if (m_status != ScaleConnectionStatus::connected)
        throw ScaleException(u"Scale not connected"_s);
    m_simulatedWeight = 0;
    emitReading(0);
    co_return;
}

void ScaleService::setSimulatedWeight(double weight)
{
    if (!m_simulation)
        return;
    m_simulatedWeight = weight;
    emitReading(weight);
}

QCoro::Task<QStringList> ScaleService::getAvailablePorts()
{
    co_return QStringList{u"COM1"_s, u"COM2"_s, u"COM3"_s, u"/dev/ttyUSB0"_s, u"/dev/ttyACM0"_s};
}

const Provider<std::shared_ptr<ScaleService>> scaleServiceProvider(
    [](Ref &ref) { return std::make_shared<ScaleService>(*ref.read(clockProvider)); },
    ProviderOptions{u"scaleServiceProvider"_s});

const StreamProvider<ScaleConnectionStatus> scaleConnectionStatusProvider(
    [](Ref &ref, StreamSink<ScaleConnectionStatus> sink) {
        auto service = ref.watch(scaleServiceProvider);
        auto listening = std::make_shared<BroadcastListening>(service->connectionStatusStream(
            [sink](const ScaleConnectionStatus &status) { sink.add(status); }));
        ref.onDispose([listening] { listening->close(); });
    },
    ProviderOptions{u"scaleConnectionStatusProvider"_s});

} // namespace kelvra
