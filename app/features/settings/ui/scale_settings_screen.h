#pragma once
// This device's weighing scale: port and speed, protocol, unit and continuous reading, kept on
// the screen until Save; and a try-out through the scale service (connect, read, zero and a
// simulated weight). The service drives no hardware: every connection is its simulation.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "services/scale_config.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

namespace kelvra {

class ProviderContainer;
class Router;
class ScaleService;

class ScaleSettingsScreen : public QWidget {
    Q_OBJECT
public:
    ScaleSettingsScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~ScaleSettingsScreen() override;

    // The stored settings are on the screen.
    bool isReady() const { return m_ready; }
    bool isSimulationMode() const { return m_simulation; }
    double currentWeight() const { return m_weight; }

    QPushButton *modeCard(bool hardware) const
    {
        return hardware ? m_hardwareCard : m_simulationCard;
    }
    QLabel *statusText() const { return m_statusText; }
    QLabel *portLine() const { return m_portLine; }
    QComboBox *portBox() const { return m_port; }
    QLabel *portError() const { return m_portError; }
    QComboBox *baudBox() const { return m_baud; }
    QComboBox *protocolBox() const { return m_protocol; }
    QComboBox *unitBox() const { return m_unit; }
    QCheckBox *autoReadSwitch() const { return m_autoRead; }
    QLabel *weightText() const { return m_weightText; }
    QSlider *weightSlider() const { return m_slider; }
    QList<QPushButton *> quickButtons() const { return m_quick; }
    QToolButton *saveButton() const { return m_save; }
    QPushButton *connectButton() const { return m_connect; }
    QPushButton *readButton() const { return m_read; }
    QPushButton *zeroButton() const { return m_zero; }

private:
    QCoro::Task<> loadSavedConfig();
    QCoro::Task<> loadAvailablePorts();
    QCoro::Task<> saveConfig();
    QCoro::Task<> testConnection();
    QCoro::Task<> readWeight();
    QCoro::Task<> zeroScale();
    void simulateWeight(double weight);
    void setSimulationMode(bool on);
    // Port none in simulation, else the chosen one; the rest as shown.
    ScaleConfig configFromScreen() const;
    void showStatus();
    void showWeight();
    void showMode();
    void showPorts();

    ProviderContainer &m_container;
    Router &m_router;
    std::shared_ptr<ScaleService> m_service;
    Subscription m_statusSubscription;

    QToolButton *m_save = nullptr;
    QLabel *m_saving = nullptr;
    QLabel *m_statusIcon = nullptr;
    QLabel *m_statusText = nullptr;
    QLabel *m_portLine = nullptr;
    QPushButton *m_simulationCard = nullptr;
    QPushButton *m_hardwareCard = nullptr;
    QWidget *m_hardwareSection = nullptr;
    QComboBox *m_port = nullptr;
    QLabel *m_portError = nullptr;
    QComboBox *m_baud = nullptr;
    QComboBox *m_protocol = nullptr;
    QComboBox *m_unit = nullptr;
    QCheckBox *m_autoRead = nullptr;
    QLabel *m_weightText = nullptr;
    QWidget *m_simulateSection = nullptr;
    QLabel *m_sliderValue = nullptr;
    QSlider *m_slider = nullptr;
    QList<QPushButton *> m_quick;
    QPushButton *m_connect = nullptr;
    QPushButton *m_read = nullptr;
    QPushButton *m_zero = nullptr;

    // The screen's fields, apart from the controls that show them.
    std::optional<QString> m_selectedPort;
    int m_baudRate = 9600;
    ScaleProtocol m_protocolValue = ScaleProtocol::generic;
    QString m_unitValue = QStringLiteral("kg");
    bool m_autoReadValue = true;
    bool m_simulation = true; // a choice of this visit, never stored
    QStringList m_ports;
    double m_weight = 0.0;
    bool m_savingNow = false;
    bool m_connecting = false;
    bool m_ready = false;
    bool m_showing = false;
    TaskScope m_tasks;
};

} // namespace kelvra
