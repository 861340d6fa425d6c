#pragma once
// The faces receipts are laid out in: Liberation Mono, Sans and Serif, compiled into the
// library, so a receipt breaks its lines alike on every machine. Needs the GUI application.

#include <QtCore/QString>
#include <QtGui/QFont>

namespace kelvra::receipt_fonts {

// The family registered for "monospace", "sans" or "serif"; throws std::invalid_argument
// with "Unsupported receipt font family: <value>" for anything else.
QString familyFor(const QString &fontFamily);

// A face of `family` at `points`, unhinted so its measures do not depend on the device.
QFont font(const QString &family, double points, bool bold, bool italic = false);

} // namespace kelvra::receipt_fonts
