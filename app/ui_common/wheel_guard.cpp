#include "ui_common/wheel_guard.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QScrollBar>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// A slider or a dial saves on change as a spin box does; a scroll bar is the page's own.
bool wheelGuardTakesValues(const QWidget *widget)
{
    return qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) ||
           (qobject_cast<const QAbstractSlider *>(widget) &&
            !qobject_cast<const QScrollBar *>(widget));
}

// The drop-down or spin box `widget` belongs to (itself, or its line edit's owner), within
// its window: a drop-down's open list is a window of its own and keeps its wheel.
QWidget *wheelGuardControl(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (wheelGuardTakesValues(w))
            return w;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

bool wheelGuardFocused(const QWidget *control)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

// Hands the wheel to the scroll areas around `control`, innermost first, until one takes it.
void wheelGuardScrollAround(QWidget *control, const QWheelEvent &wheel, QWidget *receiver)
{
    const QPointF global = receiver->mapToGlobal(wheel.position());
    for (QWidget *w = control->parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            QWidget *viewport = area->viewport();
            QWheelEvent moved(viewport->mapFromGlobal(global), global, wheel.pixelDelta(),
                              wheel.angleDelta(), wheel.buttons(), wheel.modifiers(), wheel.phase(),
                              wheel.inverted(), wheel.source());
            moved.setAccepted(false);
            QCoreApplication::sendEvent(viewport, &moved);
            if (moved.isAccepted())
                return;
        }
        if (w->isWindow())
            return;
    }
}

} // namespace

WheelGuard::WheelGuard(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"wheelGuard"_s);
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish) {
        // The wheel would otherwise focus the control before any filter sees the event.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && wheelGuardTakesValues(widget) && widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return false;
    auto *receiver = static_cast<QWidget *>(watched);
    QWidget *control = wheelGuardControl(receiver);
    if (!control || wheelGuardFocused(control))
        return false;
    wheelGuardScrollAround(control, *static_cast<QWheelEvent *>(event), receiver);
    event->accept();
    return true;
}

void installWheelGuard(QCoreApplication &application)
{
    if (application.findChild<WheelGuard *>(u"wheelGuard"_s, Qt::FindDirectChildrenOnly))
        return;
    application.installEventFilter(new WheelGuard(&application));
}

} // namespace kelvra

#include "moc_wheel_guard.cpp"
