#include "ui_common/touch_gestures.h"

#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "ui_common/line_icon.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QScroller>
#include <QtWidgets/QScrollerProperties>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kelvra {
namespace {

Clock &gestureClock(Clock *clock)
{
    return clock ? *clock : Clock::system();
}

const QMouseEvent *leftMouse(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        return mouse->button() == Qt::LeftButton ? mouse : nullptr;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        return mouse->buttons() & Qt::LeftButton ? mouse : nullptr;
    }
    default:
        return nullptr;
    }
}

// One pointer step of a mouse with its left button or of a touch's first point.
struct GesturePointerStep {
    enum Kind { press, move, release } kind;
    QPointF globalPosition;
};

std::optional<GesturePointerStep> gesturePointerStep(QEvent *event)
{
    if (const QMouseEvent *mouse = leftMouse(event)) {
        const auto kind = event->type() == QEvent::MouseButtonPress ? GesturePointerStep::press
                          : event->type() == QEvent::MouseMove      ? GesturePointerStep::move
                                                                    : GesturePointerStep::release;
        return GesturePointerStep{kind, mouse->globalPosition()};
    }
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        const auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            return std::nullopt;
        const auto kind = event->type() == QEvent::TouchBegin ? GesturePointerStep::press
                          : event->type() == QEvent::TouchEnd ? GesturePointerStep::release
                                                              : GesturePointerStep::move;
        return GesturePointerStep{kind, touch->points().front().globalPosition()};
    }
    default:
        return std::nullopt;
    }
}

} // namespace

// ---- trackers ------------------------------------------------------------------------------

void VelocityTracker::add(QPointF position, std::int64_t micros)
{
    m_samples.append({position, micros});
    const std::int64_t window =
        std::chrono::duration_cast<std::chrono::microseconds>(gesture::kVelocityWindow).count();
    while (m_samples.size() > 2 && micros - m_samples.front().micros > window)
        m_samples.removeFirst();
}

QPointF VelocityTracker::velocity() const
{
    if (m_samples.size() < 2)
        return {};
    const Sample &first = m_samples.front();
    const Sample &last = m_samples.back();
    const std::int64_t dt = last.micros - first.micros;
    if (dt <= 0)
        return {};
    return (last.position - first.position) * (1e6 / double(dt));
}

void SwipeToDeleteTracker::moveTo(double dx)
{
    m_offset = std::clamp(dx, -std::max(m_width, 0.0), 0.0);
}

bool SwipeToDeleteTracker::shouldDelete(double velocityX) const
{
    if (m_offset >= 0)
        return false;
    return -m_offset >= gesture::kSwipeDeleteFraction * m_width ||
           velocityX <= -gesture::kFlingSpeed;
}

void DragDismissTracker::moveBy(double dy)
{
    m_offset = std::clamp(m_offset + dy, gesture::kDismissMinOffset, gesture::kDismissMaxOffset);
}

bool DragDismissTracker::shouldDismiss(double velocityY) const
{
    return m_offset > gesture::kDismissDistance || velocityY > gesture::kFlingSpeed;
}

double DragDismissTracker::backdropFactor() const
{
    if (m_offset <= 0)
        return 1.0;
    return 1.0 - 0.6 * std::min(m_offset / gesture::kDismissDistance, 1.0);
}

// ---- long press ----------------------------------------------------------------------------

LongPressFilter::LongPressFilter(QWidget *target, Clock *clock)
    : QObject(target)
    , m_target(target)
    , m_timer(gestureClock(clock).createTimer())
{
    target->installEventFilter(this);
}

LongPressFilter::~LongPressFilter() = default;

bool LongPressFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target)
        return false;
    const QMouseEvent *mouse = leftMouse(event);
    if (!mouse)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressed = true;
        m_fired = false;
        m_pressAt = mouse->position();
        m_timer->start(gesture::kLongPressDelay, false, [this] {
            if (!m_pressed)
                return;
            m_fired = true;
            Q_EMIT longPressed(m_pressAt.toPoint());
        });
        return false;
    case QEvent::MouseMove:
        if (m_fired)
            return true;
        if (m_pressed && QLineF(m_pressAt, mouse->position()).length() > gesture::kTouchSlop) {
            m_pressed = false;
            m_timer->stop();
        }
        return false;
    case QEvent::MouseButtonRelease: {
        m_pressed = false;
        m_timer->stop();
        const bool swallow = m_fired;
        m_fired = false;
        return swallow;
    }
    default:
        return false;
    }
}

// ---- swipe to delete -----------------------------------------------------------------------

SwipeToDeleteFilter::SwipeToDeleteFilter(QAbstractItemView *view, Clock *clock)
    : QObject(view)
    , m_view(view)
    , m_clock(clock)
{
    view->viewport()->installEventFilter(this);
}

double SwipeToDeleteFilter::offsetFor(const QModelIndex &index) const
{
    return m_claimed && index.isValid() && QPersistentModelIndex(index) == m_row
               ? m_tracker.offset()
               : 0.0;
}

void SwipeToDeleteFilter::paintSwipeBackground(QPainter *painter, const QRect &rowRect,
                                               double offset)
{
    if (offset >= 0)
        return;
    const ColorScheme &colors = appliedTheme().colors();
    const QRect strip(rowRect.right() + 1 + int(std::lround(offset)), rowRect.top(),
                      int(std::lround(-offset)), rowRect.height());
    painter->save();
    painter->fillRect(strip, colors.error);
    const int side = std::min(24, rowRect.height() - 8);
    if (strip.width() > side + 16) {
        const QRectF icon(rowRect.right() - 16 - side, rowRect.center().y() - side / 2.0, side,
                          side);
        paintLineIcon(*painter, icon, LineIcon::close, colors.onError);
    }
    painter->restore();
}

void SwipeToDeleteFilter::settle()
{
    const bool wasClaimed = m_claimed;
    m_pressed = false;
    m_claimed = false;
    m_tracker.moveTo(0);
    if (wasClaimed && m_view)
        m_view->viewport()->update();
}

bool SwipeToDeleteFilter::eventFilter(QObject *watched, QEvent *event)
{
    // The event's type first: the viewport still gets events while it is deleted, after the
    // view has stopped being one, and reading m_view then is a bad downcast.
    const QMouseEvent *mouse = leftMouse(event);
    if (!mouse)
        return false;
    if (!m_view || watched != m_view->viewport())
        return false;
    const std::int64_t now = gestureClock(m_clock).nowMicrosSinceEpoch();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        settle();
        const QModelIndex index = m_view->indexAt(mouse->position().toPoint());
        if (!index.isValid())
            return false;
        m_row = index;
        m_pressed = true;
        m_pressAt = mouse->position();
        m_tracker.setRowWidth(m_view->visualRect(index).width());
        m_velocity.reset();
        m_velocity.add(mouse->position(), now);
        return false;
    }
    case QEvent::MouseMove: {
        if (!m_pressed)
            return false;
        m_velocity.add(mouse->position(), now);
        const QPointF moved = mouse->position() - m_pressAt;
        if (!m_claimed) {
            // Sideways towards the start, more than up or down: the swipe owns the drag.
            if (moved.x() < -gesture::kTouchSlop && std::abs(moved.x()) > std::abs(moved.y()))
                m_claimed = true;
            else if (std::abs(moved.y()) > gesture::kTouchSlop)
                m_pressed = false;
            if (!m_claimed)
                return false;
        }
        m_tracker.moveTo(moved.x());
        m_view->viewport()->update();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_claimed) {
            m_pressed = false;
            return false;
        }
        m_velocity.add(mouse->position(), now);
        const bool remove = m_tracker.shouldDelete(m_velocity.velocity().x()) && m_row.isValid();
        const QPersistentModelIndex row = m_row;
        settle();
        if (remove)
            Q_EMIT deleteRequested(row);
        return true;
    }
    default:
        return false;
    }
}

// ---- pull to refresh -----------------------------------------------------------------------

PullToRefresh::PullToRefresh(QAbstractScrollArea *area)
    : QObject(area)
    , m_area(area)
{
    QWidget *viewport = area->viewport();
    viewport->installEventFilter(this);
    // Touch scrolls kinetically and may overshoot the top, which is the pull.
    QScroller::grabGesture(viewport, QScroller::TouchGesture);
    QScrollerProperties properties = QScroller::scroller(viewport)->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    QScroller::scroller(viewport)->setScrollerProperties(properties);
    m_indicator = new ProgressRing(24, 2.0, QColor(), area);
    m_indicator->hide();
}

QWidget *PullToRefresh::indicator() const
{
    return m_indicator;
}

void PullToRefresh::placeIndicator()
{
    if (!m_area || !m_indicator)
        return;
    const bool shown = m_refreshing || m_pulled > gesture::kTouchSlop;
    if (!shown) {
        m_indicator->hide();
        return;
    }
    const double travel = m_refreshing ? gesture::kPullRefreshDistance
                                       : std::min(m_pulled, gesture::kPullRefreshDistance);
    const QRect viewport = m_area->viewport()->geometry();
    m_indicator->move(viewport.center().x() - m_indicator->width() / 2,
                      viewport.top() + int(travel / 2) - m_indicator->height() / 2);
    m_indicator->raise();
    m_indicator->show();
}

bool PullToRefresh::atTop() const
{
    const QScrollBar *bar = m_area->verticalScrollBar();
    return !bar || bar->value() <= bar->minimum();
}

void PullToRefresh::setPulled(double distance)
{
    distance = std::max(0.0, distance);
    if (distance == m_pulled)
        return;
    m_pulled = distance;
    placeIndicator();
    Q_EMIT pullChanged(m_pulled);
}

void PullToRefresh::release()
{
    const bool refresh = !m_refreshing && pullShouldRefresh(m_pulled);
    m_pressed = false;
    setPulled(0);
    if (!refresh)
        return;
    m_refreshing = true;
    placeIndicator();
    Q_EMIT refreshingChanged(true);
    Q_EMIT refreshRequested();
}

void PullToRefresh::finishRefresh()
{
    if (!m_refreshing)
        return;
    m_refreshing = false;
    placeIndicator();
    Q_EMIT refreshingChanged(false);
}

bool PullToRefresh::eventFilter(QObject *watched, QEvent *event)
{
    // The event's type first, as in SwipeToDeleteFilter: m_area is not read for the events
    // its viewport gets while it is deleted.
    const QMouseEvent *mouse = leftMouse(event);
    if (!mouse && event->type() != QEvent::Scroll)
        return false;
    if (!m_area || watched != m_area->viewport())
        return false;
    if (event->type() == QEvent::Scroll) {
        const auto *scroll = static_cast<QScrollEvent *>(event);
        if (!m_refreshing)
            setPulled(-scroll->overshootDistance().y());
        if (scroll->scrollState() == QScrollEvent::ScrollFinished)
            release();
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressed = !m_refreshing && atTop();
        m_pressAt = mouse->position();
        return false;
    case QEvent::MouseMove:
        if (!m_pressed)
            return false;
        if (!atTop()) {
            m_pressed = false;
            setPulled(0);
            return false;
        }
        setPulled(mouse->position().y() - m_pressAt.y());
        return m_pulled > gesture::kTouchSlop;
    case QEvent::MouseButtonRelease:
        if (!m_pressed)
            return false;
        {
            const bool wasPulling = m_pulled > gesture::kTouchSlop;
            release();
            return wasPulling;
        }
    default:
        return false;
    }
}

// ---- drag to dismiss -----------------------------------------------------------------------

DragToDismissFilter::DragToDismissFilter(QWidget *target, Clock *clock)
    : QObject(target)
    , m_target(target)
    , m_clock(clock)
{
    target->setAttribute(Qt::WA_AcceptTouchEvents);
    target->installEventFilter(this);
}

void DragToDismissFilter::setActive(bool active)
{
    m_active = active;
    if (!active && m_tracker.offset() != 0) {
        m_tracker.reset();
        Q_EMIT offsetChanged(0);
    }
    if (!active)
        m_pressed = false;
}

bool DragToDismissFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target || !m_active)
        return false;
    const std::optional<GesturePointerStep> step = gesturePointerStep(event);
    if (!step)
        return false;
    // A touch is taken whole, so its updates keep coming; a mouse press goes on as usual.
    const bool isTouch = event->type() == QEvent::TouchBegin ||
                         event->type() == QEvent::TouchUpdate || event->type() == QEvent::TouchEnd;
    const std::int64_t now = gestureClock(m_clock).nowMicrosSinceEpoch();
    switch (step->kind) {
    case GesturePointerStep::press:
        m_pressed = true;
        m_tracker.reset(); // each drag starts at rest
        m_last = step->globalPosition;
        m_velocity.reset();
        m_velocity.add(m_last, now);
        break;
    case GesturePointerStep::move: {
        if (!m_pressed)
            break;
        m_velocity.add(step->globalPosition, now);
        const double before = m_tracker.offset();
        m_tracker.moveBy(step->globalPosition.y() - m_last.y());
        m_last = step->globalPosition;
        if (m_tracker.offset() != before)
            Q_EMIT offsetChanged(m_tracker.offset());
        break;
    }
    case GesturePointerStep::release: {
        if (!m_pressed)
            break;
        m_pressed = false;
        m_velocity.add(step->globalPosition, now);
        if (m_tracker.shouldDismiss(m_velocity.velocity().y())) {
            Q_EMIT dismissRequested();
            break;
        }
        if (m_tracker.offset() != 0) {
            m_tracker.reset();
            Q_EMIT offsetChanged(0);
        }
        break;
    }
    }
    if (isTouch)
        event->accept();
    return isTouch;
}

} // namespace kelvra

#include "moc_touch_gestures.cpp"
