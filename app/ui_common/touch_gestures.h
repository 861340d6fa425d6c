#pragma once
// Finger-style gestures for mouse and touch screens: swipe a list row away, long press, pull
// a list down to refresh, drag a full-screen view down to close it. The thresholds and the
// trackers are plain classes; the filters feed them from a widget's pointer events. Touch
// reaches the filters as the mouse events Qt makes of unhandled touches, so one path serves
// both; the drag to dismiss takes touches itself, since a full-screen view owns its touches.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPersistentModelIndex>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtCore/QRect>

#include <chrono>
#include <cstdint>
#include <memory>

class QAbstractItemView;
class QAbstractScrollArea;
class QPainter;
class QWidget;

namespace kelvra {

class Clock;
class ClockTimer;

namespace gesture {
inline constexpr double kTouchSlop = 8; // px before a drag counts
inline constexpr std::chrono::milliseconds kLongPressDelay{500};
inline constexpr double kFlingSpeed = 700;          // px per second
inline constexpr double kSwipeDeleteFraction = 0.4; // of the row's width
inline constexpr double kPullRefreshDistance = 80;  // px pulled past the top
inline constexpr double kDismissDistance = 120;     // px dragged down
inline constexpr double kDismissMinOffset = -80;
inline constexpr double kDismissMaxOffset = 600;
inline constexpr std::chrono::milliseconds kVelocityWindow{100};
} // namespace gesture

// Pointer speed over the last 100 ms of samples, in px per second.
class VelocityTracker {
public:
    void reset() { m_samples.clear(); }
    void add(QPointF position, std::int64_t micros);
    QPointF velocity() const;

private:
    struct Sample {
        QPointF position;
        std::int64_t micros;
    };
    QList<Sample> m_samples;
};

// A row dragged from the end towards the start; only that direction moves it.
class SwipeToDeleteTracker {
public:
    explicit SwipeToDeleteTracker(double rowWidth = 0)
        : m_width(rowWidth)
    {}
    void setRowWidth(double width) { m_width = width; }
    // `dx`: the pointer's movement since the press (negative towards the start).
    void moveTo(double dx);
    double offset() const { return m_offset; }
    // On release: far enough, or flung towards the start fast enough.
    bool shouldDelete(double velocityX) const;

private:
    double m_width = 0;
    double m_offset = 0;
};

// A full-screen view dragged down to close; an upward drag stops at -80.
class DragDismissTracker {
public:
    void moveBy(double dy);
    void reset() { m_offset = 0; }
    double offset() const { return m_offset; }
    bool shouldDismiss(double velocityY) const;
    // How strong the backdrop stays: 1 at rest or above, 0.4 from 120 px down.
    double backdropFactor() const;

private:
    double m_offset = 0;
};

inline bool pullShouldRefresh(double pulled)
{
    return pulled >= gesture::kPullRefreshDistance;
}

// Press and hold without moving: `longPressed` after 500 ms. The release that ends a long
// press is swallowed so it does not count as a tap too.
class LongPressFilter : public QObject {
    Q_OBJECT
public:
    explicit LongPressFilter(QWidget *target, Clock *clock = nullptr);
    ~LongPressFilter() override;

Q_SIGNALS:
    void longPressed(QPoint position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_target;
    std::unique_ptr<ClockTimer> m_timer;
    QPointF m_pressAt;
    bool m_pressed = false;
    bool m_fired = false;
};

// Swipe a row of an item view from the end towards the start to remove it. The view's
// delegate asks `offsetFor` to draw the row moved and `paintSwipeBackground` under it; the
// filter never removes anything itself.
class SwipeToDeleteFilter : public QObject {
    Q_OBJECT
public:
    explicit SwipeToDeleteFilter(QAbstractItemView *view, Clock *clock = nullptr);

    double offsetFor(const QModelIndex &index) const;
    // The revealed red strip with a bin-style mark, right of the moved row.
    static void paintSwipeBackground(QPainter *painter, const QRect &rowRect, double offset);

Q_SIGNALS:
    void deleteRequested(const QPersistentModelIndex &index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void settle();

    QPointer<QAbstractItemView> m_view;
    Clock *m_clock;
    QPersistentModelIndex m_row;
    SwipeToDeleteTracker m_tracker;
    VelocityTracker m_velocity;
    QPointF m_pressAt;
    bool m_pressed = false;
    bool m_claimed = false;
};

// Pull a scroll area down from its top to refresh: by mouse drag, or by touch through the
// area's QScroller overshoot. `refreshRequested` once per pull; no further pull starts until
// `finishRefresh()`. A ring at the top follows the pull and turns while refreshing.
class PullToRefresh : public QObject {
    Q_OBJECT
public:
    explicit PullToRefresh(QAbstractScrollArea *area);

    bool isRefreshing() const { return m_refreshing; }
    void finishRefresh();
    double pulled() const { return m_pulled; }
    QWidget *indicator() const;

Q_SIGNALS:
    void pullChanged(double distance);
    void refreshRequested();
    void refreshingChanged(bool refreshing);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool atTop() const;
    void setPulled(double distance);
    void release();
    void placeIndicator();

    QPointer<QAbstractScrollArea> m_area;
    QPointer<QWidget> m_indicator;
    QPointF m_pressAt;
    double m_pulled = 0;
    bool m_pressed = false;
    bool m_refreshing = false;
};

// Drag a widget down to close it, by mouse or touch; off while disabled (a zoomed photo).
class DragToDismissFilter : public QObject {
    Q_OBJECT
public:
    explicit DragToDismissFilter(QWidget *target, Clock *clock = nullptr);

    void setActive(bool active);
    double offset() const { return m_tracker.offset(); }
    double backdropFactor() const { return m_tracker.backdropFactor(); }

Q_SIGNALS:
    void offsetChanged(double offset);
    void dismissRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_target;
    Clock *m_clock;
    DragDismissTracker m_tracker;
    VelocityTracker m_velocity;
    QPointF m_last;
    bool m_pressed = false;
    bool m_active = true;
};

} // namespace kelvra
