#include "ui_common/progress_ring.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>

namespace kelvra {

ProgressRing::ProgressRing(int size, qreal stroke, QColor color, QWidget *parent)
    : QWidget(parent)
    , m_stroke(stroke)
    , m_color(std::move(color))
    , m_turn(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("progressRing"));
    setFixedSize(size, size);
    m_turn->setStartValue(0);
    m_turn->setEndValue(360);
    m_turn->setDuration(1000);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void ProgressRing::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ProgressRing::showEvent(QShowEvent *event)
{
    m_turn->start();
    QWidget::showEvent(event);
}

void ProgressRing::hideEvent(QHideEvent *event)
{
    m_turn->stop();
    QWidget::hideEvent(event);
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = m_color.isValid() ? m_color : appliedTheme().colors().primary;
    painter.setPen(QPen(color, m_stroke, Qt::SolidLine, Qt::RoundCap));
    const qreal inset = m_stroke / 2 + 0.5;
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const int start = -m_turn->currentValue().toInt() * 16;
    painter.drawArc(ring, start, 270 * 16);
}

} // namespace kelvra

#include "moc_progress_ring.cpp"
