#include "ui_common/tap_frame.h"

#include <QtGui/QMouseEvent>

namespace kelvra {

TapFrame::TapFrame(std::function<void()> onTap, QWidget *parent)
    : QFrame(parent)
    , m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
}

void TapFrame::mouseReleaseEvent(QMouseEvent *event)
{
    // Dragging off the card before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onTap)
        m_onTap();
    QFrame::mouseReleaseEvent(event);
}

} // namespace kelvra
