#include "ui_common/first_window_placement.h"

#include <QtCore/QEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace kelvra {
namespace {

constexpr QPoint kFirstWindowOrigin(10, 10);
constexpr QSize kFirstWindowSize(1280, 720);

QMargins firstWindowMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

void applyFirstWindowFrame(QWidget &window, const QMargins &margins)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    const QRect frame = firstWindowFrame(screen->availableGeometry());
    // A top-level's position is its frame's; its size is the client area's.
    window.move(frame.topLeft());
    window.resize(frame.size().shrunkBy(margins));
}

// Places the window again when its frame margins change: window managers add the title bar
// and borders only once the window is mapped. A move by the user leaves the margins as they
// are, so the window stays where the user put it.
class FirstWindowPlacer final : public QObject {
public:
    explicit FirstWindowPlacer(QWidget &window)
        : QObject(&window)
        , m_window(&window)
    {
        window.installEventFilter(this);
        applyFirstWindowFrame(window, m_margins);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched != m_window || (type != QEvent::Move && type != QEvent::Show))
            return false;
        const QMargins margins = firstWindowMargins(*m_window);
        if (margins != m_margins) {
            m_margins = margins;
            applyFirstWindowFrame(*m_window, m_margins);
        }
        return false;
    }

private:
    QWidget *m_window;
    QMargins m_margins;
};

} // namespace

QRect firstWindowFrame(const QRect &workArea)
{
    const QSize size = kFirstWindowSize.boundedTo(workArea.size());
    QPoint origin = workArea.topLeft() + kFirstWindowOrigin;
    origin.setX(std::min(origin.x(), workArea.left() + workArea.width() - size.width()));
    origin.setY(std::min(origin.y(), workArea.top() + workArea.height() - size.height()));
    return QRect(origin, size);
}

void placeFirstWindow(QWidget &window)
{
    new FirstWindowPlacer(window);
}

} // namespace kelvra
