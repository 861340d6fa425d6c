#include "features/auth/ui/pin_dots.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace kelvra {
namespace {

constexpr int kDot = 20;
constexpr int kPinDotGap = 16;

} // namespace

PinDots::PinDots(int length, QWidget *parent)
    : QWidget(parent)
    , m_length(std::max(1, length))
{
    setObjectName(QStringLiteral("pinDots"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PinDots::setFilled(int count)
{
    const int clamped = std::clamp(count, 0, m_length);
    if (clamped == m_filled)
        return;
    m_filled = clamped;
    update();
}

void PinDots::setError(bool error)
{
    if (error == m_error)
        return;
    m_error = error;
    update();
}

QSize PinDots::sizeHint() const
{
    return QSize(m_length * kDot + (m_length - 1) * kPinDotGap + 2, kDot + 2);
}

void PinDots::paintEvent(QPaintEvent *)
{
    const ColorScheme &colors = appliedTheme().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = m_error ? colors.error : colors.primary;
    const QColor border = m_error ? colors.error : colors.outline;
    const int width = m_length * kDot + (m_length - 1) * kPinDotGap;
    const qreal left = (this->width() - width) / 2.0;
    const qreal top = (height() - kDot) / 2.0;
    for (int i = 0; i < m_length; ++i) {
        const QRectF dot(left + i * (kDot + kPinDotGap) + 1, top + 1, kDot - 2, kDot - 2);
        painter.setPen(QPen(border, 2));
        painter.setBrush(i < m_filled ? QBrush(fill) : QBrush(colors.surfaceContainerHighest));
        painter.drawEllipse(dot);
    }
}

} // namespace kelvra

#include "moc_pin_dots.cpp"
