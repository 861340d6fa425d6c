#include "ui_common/busy_overlay.h"

#include <QtCore/QEvent>
#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

namespace kelvra {
namespace {

constexpr int kSpinnerSize = 40;
constexpr int kSpinnerWidth = 4;
constexpr int kScrimAlpha = 190;

bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

BusyOverlay::BusyOverlay(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    m_spin = new QVariantAnimation(this);
    m_spin->setStartValue(0);
    m_spin->setEndValue(360);
    m_spin->setDuration(1000);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
    if (parent)
        parent->installEventFilter(this);
    QWidget::setVisible(false);
}

void BusyOverlay::setText(const QString &text)
{
    m_text = text;
    update();
}

void BusyOverlay::setVisible(bool visible)
{
    if (visible == isVisible()) {
        QWidget::setVisible(visible);
        return;
    }
    if (visible) {
        if (parentWidget())
            setGeometry(parentWidget()->rect());
        QWidget *focused = QApplication::focusWidget();
        m_previousFocus =
            parentWidget() && parentWidget()->isAncestorOf(focused) ? focused : nullptr;
        QWidget::setVisible(true);
        raise();
        setFocus(Qt::OtherFocusReason);
        m_spin->start();
    } else {
        m_spin->stop();
        QWidget::setVisible(false);
        if (m_previousFocus)
            m_previousFocus->setFocus(Qt::OtherFocusReason);
        m_previousFocus = nullptr;
    }
}

bool BusyOverlay::event(QEvent *event)
{
    if (isInputEvent(event->type())) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool BusyOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

// Tab must not walk to the widgets underneath.
bool BusyOverlay::focusNextPrevChild(bool)
{
    return true;
}

void BusyOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor scrim = palette().color(QPalette::Window);
    scrim.setAlpha(kScrimAlpha);
    painter.fillRect(rect(), scrim);

    const int textHeight = m_text.isEmpty() ? 0 : fontMetrics().height() + 16;
    const QPoint centre = rect().center() - QPoint(0, textHeight / 2);
    const QRect ring(centre.x() - kSpinnerSize / 2, centre.y() - kSpinnerSize / 2, kSpinnerSize,
                     kSpinnerSize);
    QPen pen(palette().color(QPalette::Highlight), kSpinnerWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const int angle = m_spin->currentValue().toInt();
    painter.drawArc(ring, -angle * 16, 270 * 16);

    if (!m_text.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect textRect(0, ring.bottom() + 16, width(), fontMetrics().height());
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, m_text);
    }
}

BusyOverlay::Scope::Scope(BusyOverlay *overlay, const QString &text)
    : m_overlay(overlay)
{
    if (!m_overlay)
        return;
    if (!text.isEmpty())
        m_overlay->setText(text);
    ++m_overlay->m_scopes;
    m_overlay->show();
}

BusyOverlay::Scope::~Scope()
{
    if (m_overlay && --m_overlay->m_scopes == 0)
        m_overlay->hide();
}

} // namespace kelvra

#include "moc_busy_overlay.cpp"
