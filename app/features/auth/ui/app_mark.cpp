#include "features/auth/ui/app_mark.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QLabel>

namespace kelvra {

QWidget *appMark(int size, bool shadow, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    const qreal ratio = parent ? parent->devicePixelRatioF() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.primary);
        painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.22, size * 0.22);
        const int glyph = size * 3 / 5;
        painter.drawPixmap((size - glyph) / 2, (size - glyph) / 2,
                           lineIconPixmap(LineIcon::till, colors.onPrimary, glyph, ratio));
    }
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("appMark"));
    label->setFixedSize(size, size);
    label->setPixmap(pixmap);
    if (shadow) {
        auto *glow = new QGraphicsDropShadowEffect(label);
        QColor tint = colors.primary;
        tint.setAlphaF(0.3);
        glow->setColor(tint);
        glow->setBlurRadius(24);
        glow->setOffset(0, 8);
        label->setGraphicsEffect(glow);
    }
    return label;
}

} // namespace kelvra
