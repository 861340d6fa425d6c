#pragma once
// Where the customer display window goes on its monitor. The main window checks the monitor
// with it before opening; the display window places itself with it.

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <optional>

namespace kelvra {

// One monitor as the platform reports it, in logical pixels. A field the platform did not
// report is absent.
struct DisplayMonitor {
    std::optional<QPointF> visiblePosition; // top-left of the work area
    std::optional<QSizeF> fullSize;
    std::optional<QSizeF> visibleSize; // the work area's size

    bool operator==(const DisplayMonitor &) const = default;
};

// The window rectangle on monitor `displayIndex` (counted from 0): the whole monitor at its
// work area position in full screen, else a window centred in the work area. Throws
// std::logic_error "Bad state: ..." with a sentence for the user when the monitor is missing
// or reports unusable bounds.
QRectF customerDisplayBounds(const QList<DisplayMonitor> &monitors, int displayIndex,
                             bool fullScreen);

} // namespace kelvra
