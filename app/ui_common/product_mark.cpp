#include "ui_common/product_mark.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>

using namespace Qt::StringLiterals;

namespace kelvra {

QPixmap productMarkPixmap(int size, qreal devicePixelRatio)
{
    const AppTheme &theme = appliedTheme();
    const ColorScheme &colors = theme.colors();
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.primary);
    const QRectF square(0, 0, size, size);
    painter.drawRoundedRect(square, size / 4.0, size / 4.0);
    QFont font = theme.font(TextStyleRole::titleLarge);
    font.setPixelSize(size * 6 / 10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colors.onPrimary);
    painter.drawText(square, Qt::AlignCenter, u"K"_s);
    return pixmap;
}

} // namespace kelvra
