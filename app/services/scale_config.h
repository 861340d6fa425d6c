#pragma once
// The device's scale settings: how the scale is reached, its protocol, the unit of its
// weights and whether it is read continuously once connected.

#include <QtCore/QString>

#include <optional>

namespace kelvra {

enum class ScaleProtocol { ohaus, cas, toledo, generic };

struct ScaleConfig {
    std::optional<QString> portName; // none in simulation
    int baudRate = 9600;
    ScaleProtocol protocol = ScaleProtocol::generic;
    QString defaultUnit = QStringLiteral("kg");
    bool autoRead = true;

    bool operator==(const ScaleConfig &) const = default;
};

} // namespace kelvra
