#include "services/multi_window/customer_display_bounds.h"

#include <QtCore/QString>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kelvra {
namespace {

[[noreturn]] void throwDisplayBoundsState(const QString &message)
{
    throw std::logic_error((QStringLiteral("Bad state: ") + message).toStdString());
}

bool isUsableDisplaySize(const std::optional<QSizeF> &size)
{
    return size && std::isfinite(size->width()) && std::isfinite(size->height()) &&
           size->width() > 0 && size->height() > 0;
}

} // namespace

QRectF customerDisplayBounds(const QList<DisplayMonitor> &monitors, int displayIndex,
                             bool fullScreen)
{
    if (displayIndex < 0 || displayIndex >= monitors.size()) {
        throwDisplayBoundsState(
            QStringLiteral("Monitor %1 is unavailable. Enable extended displays in Windows and "
                           "select an available monitor.")
                .arg(static_cast<qint64>(displayIndex) + 1));
    }
    const DisplayMonitor &monitor = monitors.at(displayIndex);
    if (!monitor.visiblePosition || !std::isfinite(monitor.visiblePosition->x()) ||
        !std::isfinite(monitor.visiblePosition->y()) || !isUsableDisplaySize(monitor.fullSize))
        throwDisplayBoundsState(
            QStringLiteral("The selected monitor did not report valid screen bounds."));
    const QPointF origin = *monitor.visiblePosition;
    if (fullScreen)
        return QRectF(origin, *monitor.fullSize);

    const std::optional<QSizeF> work = monitor.visibleSize ? monitor.visibleSize : monitor.fullSize;
    if (!isUsableDisplaySize(work))
        throwDisplayBoundsState(
            QStringLiteral("The selected monitor did not report a valid work area."));
    const double workWidth = work->width();
    const double workHeight = work->height();
    const double width = std::min(std::max(workWidth * 0.8, std::min(workWidth, 800.0)), 1000.0);
    const double height = std::min(std::max(workHeight * 0.8, std::min(workHeight, 600.0)), 720.0);
    return QRectF(origin.x() + (workWidth - width) / 2, origin.y() + (workHeight - height) / 2,
                  width, height);
}

} // namespace kelvra
