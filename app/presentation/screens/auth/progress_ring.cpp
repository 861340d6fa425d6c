#include "presentation/screens/auth/progress_ring.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>

namespace kelvra {

ProgressRing::ProgressRing(int size, qreal penWidth, QWidget *parent)
    : QWidget(parent)
    , m_spin(new QVariantAnimation(this))
    , m_color(palette().color(QPalette::Highlight))
    , m_penWidth(penWidth)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spin->setStartValue(0);
    m_spin->setEndValue(360);
    m_spin->setDuration(900);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void ProgressRing::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ProgressRing::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // Only turns while it can be seen.
    if (visible)
        m_spin->start();
    else
        m_spin->stop();
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_penWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const qreal inset = m_penWidth / 2 + 1;
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const int angle = m_spin->currentValue().toInt();
    painter.drawArc(ring, -angle * 16, 270 * 16);
}

} // namespace kelvra
