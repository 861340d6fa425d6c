#include "ui_common/pull_to_refresh.h"

#include "ui_common/touch_gestures.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QScrollBar>

namespace kelvra {

PullToRefreshWatcher::PullToRefreshWatcher(QAbstractScrollArea *area)
    : QObject(area)
    , m_area(area)
{
    area->viewport()->installEventFilter(this);
}

bool PullToRefreshWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_area || watched != m_area->viewport())
        return false;
    const QScrollBar *bar = m_area->verticalScrollBar();
    const bool atTop = bar->value() == bar->minimum();
    switch (event->type()) {
    case QEvent::Wheel: {
        const int dy = static_cast<QWheelEvent *>(event)->angleDelta().y();
        if (!atTop || dy <= 0) {
            m_wheelTravel = 0;
            break;
        }
        m_wheelTravel += dy;
        if (m_wheelTravel >= gesture::kPullWheelTravel) {
            m_wheelTravel = 0;
            Q_EMIT refreshRequested();
        }
        break;
    }
    case QEvent::MouseButtonPress:
        m_pressY = atTop ? std::optional<int>(static_cast<QMouseEvent *>(event)->position().y())
                         : std::nullopt;
        break;
    case QEvent::MouseButtonRelease: {
        const bool pulled =
            m_pressY && static_cast<QMouseEvent *>(event)->position().y() - *m_pressY >=
                            gesture::kPullRefreshDistance;
        m_pressY.reset();
        if (pulled)
            Q_EMIT refreshRequested();
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace kelvra

#include "moc_pull_to_refresh.cpp"
