#pragma once
// Pulling a list down past its top asks for a refresh: wheel travel upwards while at the top,
// or a mouse press at the top released far enough below. The watcher only listens: it takes
// no event from the list, draws nothing and holds no refresh open, since these screens show
// the reload in their own busy bar. (The touch pull with a ring that waits for the refresh to
// finish is PullToRefresh in touch_gestures.h.)

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <optional>

class QAbstractScrollArea;

namespace kelvra {

namespace gesture {
inline constexpr int kPullWheelTravel = 360; // wheel angle, 3 notches of 120
} // namespace gesture

class PullToRefreshWatcher : public QObject {
    Q_OBJECT
public:
    // Watches the area's viewport for as long as the area lives.
    explicit PullToRefreshWatcher(QAbstractScrollArea *area);

Q_SIGNALS:
    void refreshRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QAbstractScrollArea> m_area;
    int m_wheelTravel = 0;
    std::optional<int> m_pressY;
};

} // namespace kelvra
