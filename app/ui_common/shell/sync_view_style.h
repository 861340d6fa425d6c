#pragma once
// What the connectivity and sync views share: the colours that tell a state apart, small
// building blocks, and the forced offline switch, whose two halves are always set together.

#include "ui_common/line_icon.h"

#include <QtGui/QColor>

class QLabel;
class QWidget;

namespace kelvra {

class ProviderContainer;

namespace sync_view {

inline const QColor kOnline{0x2E, 0x7D, 0x32};        // green
inline const QColor kForcedOffline{0x7B, 0x1F, 0xA2}; // purple
inline const QColor kOffline{0xEF, 0x6C, 0x00};       // orange
inline const QColor kSyncing{0x19, 0x76, 0xD2};       // blue
inline const QColor kError{0xC6, 0x28, 0x28};         // red
inline const QColor kIdle{0x75, 0x75, 0x75};          // grey

// A label showing `icon` in `color`.
QLabel *iconLabel(LineIcon icon, const QColor &color, int size, QWidget *parent);
void setIcon(QLabel *label, LineIcon icon, const QColor &color, int size);
// Text in a colour, plain.
void setColoredText(QLabel *label, const QString &text, const QColor &color);

// Writes the switch and tells the connectivity service the same value.
void setForcedOffline(ProviderContainer &container, bool forced);

} // namespace sync_view
} // namespace kelvra
