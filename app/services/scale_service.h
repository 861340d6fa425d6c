#pragma once
// The weighing scale. There is no hardware path: connecting always enters the simulation, in
// which the scale reports a weight set by hand, and the service says so (isSimulation(), and
// every reading is marked simulated) so no reader mistakes it for a scale on the counter.
// Connected with automatic reading on, it repeats the weight every 500 ms on the Clock.

#include "foundation/errors/exceptions.h"
#include "foundation/state/provider.h"
#include "foundation/state/stream_provider.h"
#include "foundation/utils/async/broadcast_channel.h"
#include "services/scale_config.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace kelvra {

class Clock;
class ClockTimer;

enum class ScaleConnectionStatus { disconnected, connecting, connected, error };

// "ScaleConnectionStatus.connected"
QString enumText(ScaleConnectionStatus status);

struct ScaleReading {
    double weight = 0;
    QString unit;
    bool stable = true;
    // Made up by the simulation, not weighed.
    bool simulated = true;

    // "ScaleReading(weight: 1.25 kg, stable: true, simulated: true)"
    QString toString() const;
    bool operator==(const ScaleReading &) const = default;
};

class ScaleException : public AppException {
public:
    explicit ScaleException(QString message)
        : AppException(std::move(message), QStringLiteral("scale"))
    {}
    // "ScaleException: Scale not connected"
    QString toString() const { return QStringLiteral("ScaleException: ") + message(); }
};

class ScaleService {
public:
    static constexpr std::chrono::milliseconds kScaleConnectDelay{500};
    static constexpr std::chrono::milliseconds kScaleReadingInterval{500};

    explicit ScaleService(Clock &clock);
    ~ScaleService();
    ScaleService(const ScaleService &) = delete;
    ScaleService &operator=(const ScaleService &) = delete;

    const ScaleConfig &config() const { return m_config; }
    // The unit applies from the next reading; automatic reading is taken up on connect.
    void setConfig(ScaleConfig config) { m_config = std::move(config); }

    ScaleConnectionStatus status() const { return m_status; }
    bool isSimulation() const { return m_simulation; }
    double simulatedWeight() const { return m_simulatedWeight; }

    // Completes when connected; nothing when already connected.
    QCoro::Task<> connect();

    // The simulated weight, not emitted; ScaleException "Scale not connected" unless
    // connected.
    QCoro::Task<ScaleReading> readWeight();
    // Sets the weight to 0 and emits it; ScaleException "Scale not connected" unless
    // connected.
    QCoro::Task<> zero();
    // Stores and emits the weight in simulation; ignored before a connection.
    void setSimulatedWeight(double weight);

    static QCoro::Task<QStringList> getAvailablePorts();

    // Events added after the call only.
    [[nodiscard]] BroadcastListening weightStream(BroadcastChannel<ScaleReading>::Listener listener)
    {
        return m_readings.listen(std::move(listener));
    }
    [[nodiscard]] BroadcastListening
    connectionStatusStream(BroadcastChannel<ScaleConnectionStatus>::Listener listener)
    {
        return m_statuses.listen(std::move(listener));
    }

private:
    QCoro::Task<> connectSimulation();
    void startSimulationStream();
    void emitReading(double weight);
    void setStatus(ScaleConnectionStatus status);

    Clock &m_clock;
    ScaleConfig m_config;
    ScaleConnectionStatus m_status = ScaleConnectionStatus::disconnected;
    bool m_simulation = false;
    double m_simulatedWeight = 0;
    std::unique_ptr<ClockTimer> m_timer;
    BroadcastChannel<ScaleReading> m_readings;
    BroadcastChannel<ScaleConnectionStatus> m_statuses;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// One service per container, kept for its life.
extern const Provider<std::shared_ptr<ScaleService>> scaleServiceProvider;
// Loading until the first status change after it starts listening.
extern const StreamProvider<ScaleConnectionStatus> scaleConnectionStatusProvider;

} // namespace kelvra
